/*
 * Hands the object to its world for destruction during Awake, with m_killTime as the delay;
 * without a world nothing is scheduled.
 */
#include "src/kit/motion/KillMePlease.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace PLGameplay {

ENGINE_REGISTER(KillMePlease, "PLGameplay.KillMePlease")

void KillMePlease::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_killTime", m_killTime);
}

void KillMePlease::Awake() {
  if (engine::World* world = sceneObject()->world()) world->Destroy(sceneObject(), m_killTime);
}

}  // namespace PLGameplay
