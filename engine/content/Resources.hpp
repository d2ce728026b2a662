#pragma once
// Content loading by resource path, such as "Prefabs/Screens/GameScreen", under
// the content root's resources/ folder.
//  - Templates (prefabs): "<path>.json" holding one object tree; Load returns its
//    root, a template outside any world (clone it with Instantiate).
//  - Assets: "<path>.json" with {"type": "<asset type>", "fields": {...}} for assets
//    that reflect their fields, or a file whose extension a registered loader takes
//    (".wav", ".ogg", ...). Loaded assets are cached by path.
// A missing or bad path is logged with the path and the reason and gives null.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

class Resources {
 public:
  // The content root (holding scenes/ and resources/).
  static void SetContentRoot(std::string dir);
  static const std::string& ContentRoot();
  static std::string ResourcesDir();

  static SceneObject* Load(std::string_view path);
  // The resource path a loaded template came from; empty for any other object.
  static std::string TemplatePath(const SceneObject* root);
  // The file a template's resource path is read from.
  static std::string TemplateFile(std::string_view path);
  static bool Exists(std::string_view path);

  template <class T>
  static std::shared_ptr<T> LoadAsset(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path, T::StaticType()));
  }
  static std::shared_ptr<Asset> LoadAsset(std::string_view path, const TypeInfo& type);

  // Drops cached assets that nothing else holds.
  static void UnloadUnusedAssets();
  // Forgets every cached template and asset (tests, content reload).
  static void Clear();

  // Loader for a binary asset format; gets the file path, returns the asset or
  // null with `error` set.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, std::string* error)>;
  static void RegisterLoader(const TypeInfo& type, std::vector<std::string> extensions, Loader loader);
  // True when a registered loader reads files ending in `extension` (".wav").
  static bool HasLoaderFor(std::string_view extension);
};

}  // namespace engine
