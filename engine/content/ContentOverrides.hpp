#pragma once
// Changes to the content for one run, each given as "PATH.Component.field=VALUE"
// (a designer trying a value without editing files). PATH names
//   - an object of the scene by its path from a root: "UpgradeManager", "Canvas/TouchArea";
//   - a template, or an object inside one: "Prefabs/Characters/Patient", ".../Patient/Body";
//   - an asset, which takes no component: "Economy/HospitalLevels.levelData[0].reward=90".
// Component is a registered type name ("UpgradeManager", "PLGameplay.SimpleBank"), the
// field may reach into records and lists (see FieldSetter.hpp), and VALUE is written as
// in content files (JSON; a word that is not JSON is taken as a text).
// Values go through the same reflection and errors as loading: an unknown object,
// component or field, or a value of the wrong type, throws ContentError.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {

struct FieldOverride {
  std::string text;  // as given, for messages
  std::string left;  // PATH.Component.field
  nlohmann::json value;
};

class ContentOverrides {
 public:
  // Checks the form only: false with `error` when there is no "=" or no dot before it.
  static bool Parse(std::string_view text, FieldOverride& out, std::string& error);
  // Installs the overrides for this run, in order (a later one wins). Templates and
  // assets are loaded and changed at once; scene objects change as each scene is
  // built, before any of its objects wakes. Throws ContentError on the first bad one.
  static void Install(const std::vector<FieldOverride>& overrides);
  static void Clear();
  static bool HasSceneOverrides();
  // Whether an override was refused since the last Clear (a failed scene load may
  // have another cause).
  static bool Failed();
  // The scene loader's hook: changes the freshly built roots of `file`.
  static void ApplyToScene(const std::string& file, std::vector<std::unique_ptr<SceneObject>>& roots);
};

}  // namespace engine
