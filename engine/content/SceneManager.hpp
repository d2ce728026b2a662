#pragma once
// Scene files ("scenes/<name>.json" under the content root, or any path):
// {"objects": [ ...object trees... ]}. Loading a scene in single mode replaces all
// loaded scenes except the objects kept across loads; additive mode adds it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Reads a scene file and builds its objects outside any world, loaded and checked
  // against what their behaviours declare they need; no hook runs. False with
  // `error` set (one line per problem) when the content is bad.
  static bool BuildScene(std::string_view path, std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error);
  // Loads now (start-up, tools). Returns the scene, or null with `error` set.
  static Scene* LoadSceneNow(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single,
                             std::string* error = nullptr);
  // Loads at the end of the current frame, as game code expects.
  static void LoadScene(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
  static void UnloadScene(Scene& scene);
  // True when the path names a readable scene file.
  static bool CanLoadScene(std::string_view path);
  static Scene* GetActiveScene();
  static void SetActiveScene(Scene& scene);
  // Resolves a scene name or path to a file: "Main" -> "<content>/scenes/Main.json".
  static std::string ResolveScenePath(std::string_view nameOrPath);
};

}  // namespace engine
