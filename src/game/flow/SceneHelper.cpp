/*
 * Reloads, loads and unloads scenes through the engine, testing first whether a named scene can be
 * loaded, and putting off an unload until the frame ends.
 */
#include "src/game/flow/SceneHelper.hpp"

#include "engine/core/World.hpp"

namespace PLGameplay {

void SceneHelper::ReloadScene() {
  if (engine::Scene* active = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(active->path().empty() ? active->name() : active->path());
}

bool SceneHelper::LoadSceneByName(const std::string& m_name, engine::LoadSceneMode mode) {
  if (!IsSceneValid(m_name)) return false;
  engine::SceneManager::LoadScene(m_name, mode);
  return true;
}

bool SceneHelper::IsSceneValid(const std::string& m_name) { return engine::SceneManager::CanLoadScene(m_name); }

bool SceneHelper::UnloadScene(const std::string& m_name) {
  engine::World* world = engine::World::Current();
  if (!world) return false;
  for (const auto& scene : world->scenes()) {
    if (scene->name() != m_name || !scene->isLoaded()) continue;
    // Unloading happens at the end of the frame, like the engine's asynchronous unload.
    engine::Scene* target = scene.get();
    // The scene list is searched again at the end of the frame, as the scene may be gone by then;
    // the pointer is only compared until a match shows it is still listed.
    world->RunAtEndOfFrame([world, target] {
      for (const auto& s : world->scenes())
        if (s.get() == target) {
          world->UnloadScene(*target);
          return;
        }
    });
    // True means the unload is scheduled, not done.
    return true;
  }
  return false;
}

}  // namespace PLGameplay
