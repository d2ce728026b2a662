#pragma once
// Static helpers over the engine's scene management.
#include <string>

#include "engine/content/SceneManager.hpp"

namespace PLGameplay {

class SceneHelper {
 public:
  static void ReloadScene();
  static bool LoadSceneByName(const std::string& m_name,
                              engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  static bool IsSceneValid(const std::string& m_name);
  static bool UnloadScene(const std::string& m_name);
};

}  // namespace PLGameplay
