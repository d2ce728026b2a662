/*
 * Loads scenes in two stages: BuildScene makes and checks the whole object tree outside the world,
 * then LoadSceneNow swaps scenes and attaches the roots. Errors travel as text up to LoadSceneNow,
 * which logs them and gives null. LoadScene puts the same work off to the end of the frame.
 */
#include "engine/content/SceneManager.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/ContentCheck.hpp"
#include "engine/content/ContentJson.hpp"
#include "engine/content/ContentOverrides.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
bool ParseSceneFile(const std::string& file, json& out, std::string& error) {
  if (!ContentJson::ReadFile(file, out, error)) return false;
  if (!out.is_object() || !out.contains("objects")) {
    error = fmt::format("scene file {} holds no \"objects\" list", file);
    return false;
  }
  return true;
}

// "scenes/Ward.json" gives "Ward".
std::string SceneName(const std::string& file) { return fs::path(file).stem().string(); }
}  // namespace

// An existing path is returned as it is, so resolving a result twice is harmless. A name found
// nowhere also comes back unchanged, and reading it then reports the error.
std::string SceneManager::ResolveScenePath(std::string_view nameOrPath) {
  std::string s(nameOrPath);
  if (fs::exists(s)) return s;
  std::string inContent = Resources::ContentRoot() + "/scenes/" + s;
  if (fs::exists(inContent)) return inContent;
  if (fs::exists(inContent + ".json")) return inContent + ".json";
  return s;
}

// Parses the file without building objects, so a scene with bad components still passes.
bool SceneManager::CanLoadScene(std::string_view path) {
  json j;
  std::string error;
  return ParseSceneFile(ResolveScenePath(path), j, error);
}

bool SceneManager::BuildScene(std::string_view path, std::vector<std::unique_ptr<SceneObject>>& roots,
                              std::string& error) {
  const std::string file = ResolveScenePath(path);
  json j;
  if (!ParseSceneFile(file, j, error)) return false;
  try {
    ObjectLoader loader(file);
    roots = loader.LoadObjects(j["objects"]);
    // A run's changes to the content come before the check, which sees the values played with.
    ContentOverrides::ApplyToScene(file, roots);
  } catch (const std::exception& e) {
    error = e.what();
    // The overrides can throw after the roots were filled; callers get no half-prepared trees.
    roots.clear();
    return false;
  }
  // What the behaviours declare they need is there before any of them wakes.
  error = CheckContent(roots, file);
  if (error.empty()) return true;
  roots.clear();
  return false;
}

Scene* SceneManager::LoadSceneNow(std::string_view path, LoadSceneMode mode, std::string* error) {
  World* world = World::Current();
  std::string message;
  auto fail = [&](std::string what) -> Scene* {
    Log::Error("SceneManager", "{}", what);
    if (error) *error = std::move(what);
    return nullptr;
  };
  if (!world) return fail("no world is running");
  const std::string file = ResolveScenePath(path);
  // Build everything first: bad content leaves the loaded scenes untouched.
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (!BuildScene(file, roots, message)) return fail(std::move(message));

  if (mode == LoadSceneMode::Single) {
    Scene* persistent = &world->PersistentScene();
    // Gathered first, so that unloading does not change the list being walked. The persistent
    // scene survives a single load.
    std::vector<Scene*> old;
    for (const auto& s : world->scenes())
      if (s.get() != persistent) old.push_back(s.get());
    for (Scene* s : old) world->UnloadScene(*s);
  }
  Scene& scene = world->CreateScene(SceneName(file), file);
  // An additive scene becomes active only when there is no active scene or it is the persistent
  // one.
  if (mode == LoadSceneMode::Single || !world->ActiveScene() || world->ActiveScene() == &world->PersistentScene())
    world->SetActiveScene(scene);
  // Comes last because attaching lets hooks run, and they should find the scene created and the
  // active scene already chosen.
  scene.AttachRoots(std::move(roots));
  return &scene;
}

void SceneManager::LoadScene(std::string_view path, LoadSceneMode mode) {
  World* world = World::Current();
  if (!world) return;
  // The path is copied because the caller's view may be gone by then. A failure at that point is
  // only logged.
  world->RunAtEndOfFrame([p = std::string(path), mode] { LoadSceneNow(p, mode); });
}

void SceneManager::UnloadScene(Scene& scene) { scene.world().UnloadScene(scene); }

Scene* SceneManager::GetActiveScene() {
  World* world = World::Current();
  return world ? world->ActiveScene() : nullptr;
}

void SceneManager::SetActiveScene(Scene& scene) { scene.world().SetActiveScene(scene); }

}  // namespace engine
