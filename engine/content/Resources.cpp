/*
 * Turns resource paths into cached templates and assets, all kept in one process-wide state. Load
 * and LoadAsset look in their cache first, then check the path, read the file and build the
 * result, and store it only once everything has succeeded. A failure is logged and gives null
 * without being remembered, so the next call tries the file again. Binary formats are read by
 * loaders, which must be registered before an asset that needs them is asked for.
 */
#include "engine/content/Resources.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.hpp"
#include "engine/content/FieldCodec.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/core/Log.hpp"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
  const TypeInfo* type;
  std::vector<std::string> extensions;
  Resources::Loader load;
};

struct ResourceState {
  std::string root;
  // The transparent std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> templates;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
  std::vector<LoaderEntry> loaders;
  std::vector<std::string> loading;  // templates being built, to catch cycles
};

// Built on first use, so a loader can be registered even from another file's static initialiser.
ResourceState& State() {
  static ResourceState s;
  return s;
}

std::string DefaultRoot() {
  // A non-empty environment variable wins over the compiled-in folder; a variable set to nothing
  // counts as unset.
  if (const char* env = std::getenv("HOSPITAL_CONTENT"); env && *env) return env;
#ifdef HOSPITAL_CONTENT_DIR
  return HOSPITAL_CONTENT_DIR;
#else
  return "content";
#endif
}

// Resource paths stay inside the resources folder: no absolute paths, no "..".
bool IsSafeResourcePath(std::string_view path) {
  // Backslashes are refused on every platform. Below, ".." is compared with whole path parts, so
  // "a/../b" is refused while "a..b" passes.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  fs::path p{std::string(path)};
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

void Resources::SetContentRoot(std::string dir) { State().root = std::move(dir); }

const std::string& Resources::ContentRoot() {
  // The default is worked out once and kept; setting an empty root makes the next call work it out
  // again.
  if (State().root.empty()) State().root = DefaultRoot();
  return State().root;
}

std::string Resources::ResourcesDir() { return ContentRoot() + "/resources"; }

// Looks only at file names, so a path that exists can still fail to load, or hold an asset where
// Load wants a template.
bool Resources::Exists(std::string_view path) {
  if (!IsSafeResourcePath(path)) return false;
  std::string base = ResourcesDir() + "/" + std::string(path);
  if (fs::exists(base + ".json")) return true;
  for (const auto& l : State().loaders)
    for (const auto& ext : l.extensions)
      if (fs::exists(base + ext)) return true;
  return fs::is_regular_file(base);
}

SceneObject* Resources::Load(std::string_view path) {
  ResourceState& s = State();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
  if (!IsSafeResourcePath(path)) {
    Log::Error("Resources", "'{}' is not a valid resource path", path);
    return nullptr;
  }
  const std::string key(path);
  // If building A asks for B and B asks for A again, the inner request finds A in this list and
  // gets null instead of recursing forever.
  for (const auto& p : s.loading)
    if (p == key) {
      Log::Error("Resources", "template '{}' contains itself", key);
      return nullptr;
    }
  std::string file = TemplateFile(key);
  if (!fs::exists(file)) {
    Log::Error("Resources", "no resource at '{}' (looked for {})", key, file);
    return nullptr;
  }
  json j;
  std::string error;
  if (!ContentJson::ReadFile(file, j, error)) {
    Log::Error("Resources", "{}", error);
    return nullptr;
  }
  // Points into j, which therefore has to outlive the loader's work. "object" is preferred; an
  // "objects" array is accepted only with exactly one entry.
  const json* root = nullptr;
  if (j.is_object() && j.contains("object"))
    root = &j["object"];
  else if (j.is_object() && j.contains("objects") && j["objects"].is_array() && j["objects"].size() == 1)
    root = &j["objects"][0];
  if (!root) {
    Log::Error("Resources", "{}: a template file holds {{\"object\": {{...}}}}", file);
    return nullptr;
  }
  s.loading.push_back(key);
  std::unique_ptr<SceneObject> tree;
  try {
    ObjectLoader loader(file);
    tree = loader.LoadObject(*root);
  } catch (const std::exception& e) {
    Log::Error("Resources", "{}", e.what());
  }
  // The catch above lets a failed build reach this too; a key left behind would make later loads
  // of the template look like a cycle.
  s.loading.pop_back();
  if (!tree) return nullptr;
  // The address stays the same when ownership moves into the map, and is valid until Clear.
  SceneObject* raw = tree.get();
  s.templates.emplace(key, std::move(tree));
  return raw;
}

// Compares root addresses one by one, so a child inside a template gives an empty path.
std::string Resources::TemplatePath(const SceneObject* root) {
  for (const auto& [path, tree] : State().templates)
    if (tree.get() == root) return path;
  return {};
}

std::string Resources::TemplateFile(std::string_view path) { return ResourcesDir() + "/" + std::string(path) + ".json"; }

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path, const TypeInfo& type) {
  ResourceState& s = State();
  if (auto it = s.assets.find(path); it != s.assets.end()) {
    if (!it->second->GetType().IsA(type)) {
      Log::Error("Resources", "'{}' is a {}, not a {}", path, it->second->GetType().Name(), type.Name());
      return nullptr;
    }
    return it->second;
  }
  if (!IsSafeResourcePath(path)) {
    Log::Error("Resources", "'{}' is not a valid resource path", path);
    return nullptr;
  }
  const std::string key(path);
  const std::string base = ResourcesDir() + "/" + key;
  std::shared_ptr<Asset> asset;
  std::string error;

  // A .json file takes precedence over the loaders, and if it is bad the search ends there.
  if (fs::exists(base + ".json")) {
    const std::string file = base + ".json";
    json j;
    if (!ContentJson::ReadFile(file, j, error)) {
      Log::Error("Resources", "{}", error);
      return nullptr;
    }
    try {
      // The steps below rely on ctx.Fail not returning: the type is used right after the check for
      // null, and the catch turns the failure into a log line.
      ReadContext ctx;
      ctx.file = file;
      if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.Fail("", "an asset file holds {\"type\": \"<asset type>\", \"fields\": {...}}");
      const std::string typeName = j["type"].get<std::string>();
      const TypeInfo* info = TypeRegistry::Find(typeName);
      // The Asset check is what makes the static_cast below valid.
      if (!info || !info->IsCreatable() || !info->IsA(Asset::StaticType()))
        ctx.Fail("", fmt::format("unknown asset type '{}'", typeName));
      if (!info->IsA(type)) ctx.Fail("", fmt::format("'{}' is a {}, not a {}", key, typeName, type.Name()));
      std::unique_ptr<Object> made = info->Create();
      asset.reset(static_cast<Asset*>(made.release()));
      // Set before the fields are read, so OnLoaded can already use the path.
      asset->SetPath(key);
      ctx.owner = typeName;
      ctx.resolveTemplate = [](const std::string& p) -> Object* { return Resources::Load(p); };
      std::vector<FieldEntry> fields;
      CollectFields(*asset, fields);
      if (j.contains("fields")) ReadFields(j["fields"], fields, ctx);
      if (!asset->OnLoaded(&error)) ctx.Fail("", error);
    } catch (const std::exception& e) {
      Log::Error("Resources", "{}", e.what());
      return nullptr;
    }
  } else {
    for (const auto& l : s.loaders) {
      // Related types pass in both directions: a loader for a derived type can serve a request for
      // its base, and a loader for a base may return the derived type wanted. The type check after
      // the search settles the second case.
      if (!l.type->IsA(type) && !type.IsA(*l.type)) continue;
      for (const auto& ext : l.extensions) {
        // With ".wav", the key "Sounds/Beep" finds Beep.wav, and the key "Sounds/Beep.wav" finds
        // the file under its own name.
        std::string file;
        if (fs::exists(base + ext))
          file = base + ext;
        else if (key.size() > ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0 &&
                 fs::exists(base))
          file = base;
        if (file.empty()) continue;
        try {
          asset = l.load(file, &error);
        } catch (const std::exception& e) {
          asset = nullptr;
          error = e.what();
        }
        // The first matching file decides: if it fails, no other extension or loader is tried.
        if (!asset) {
          Log::Error("Resources", "{}: {}", file, error.empty() ? "could not be loaded" : error);
          return nullptr;
        }
        break;
      }
      if (asset) break;
    }
    if (!asset) {
      Log::Error("Resources", "no {} at '{}' under {}", type.Name(), key, ResourcesDir());
      return nullptr;
    }
    asset->SetPath(key);
  }
  if (!asset->GetType().IsA(type)) {
    Log::Error("Resources", "'{}' is a {}, not a {}", key, asset->GetType().Name(), type.Name());
    return nullptr;
  }
  s.assets.emplace(key, asset);
  return asset;
}

void Resources::UnloadUnusedAssets() {
  auto& assets = State().assets;
  for (auto it = assets.begin(); it != assets.end();) {
    // A count of one means the cache is the last holder. If erasing an asset frees another one,
    // that one goes in the same pass only when its path sorts later.
    if (it->second.use_count() == 1)
      it = assets.erase(it);
    else
      ++it;
  }
}

// Pointers returned by Load dangle after this, while assets held elsewhere live on through their
// shared_ptr. The root and the loaders stay.
void Resources::Clear() {
  State().templates.clear();
  State().assets.clear();
}

void Resources::RegisterLoader(const TypeInfo& type, std::vector<std::string> extensions, Loader loader) {
  State().loaders.push_back({&type, std::move(extensions), std::move(loader)});
}

// An exact comparison, dot and case included: ".WAV" does not match ".wav".
bool Resources::HasLoaderFor(std::string_view extension) {
  for (const auto& l : State().loaders)
    for (const auto& ext : l.extensions)
      if (ext == extension) return true;
  return false;
}

}  // namespace engine
