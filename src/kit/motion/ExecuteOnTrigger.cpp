/*
 * Both physics callbacks fire the same event list with the owning object's path; the entering
 * collider is ignored, so nothing here filters what triggers it.
 */
#include "src/kit/motion/ExecuteOnTrigger.hpp"

#include "engine/core/SceneObject.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ExecuteOnTrigger, "PLGameplay.ExecuteOnTrigger")

void ExecuteOnTrigger::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_events", m_events);
}

void ExecuteOnTrigger::OnTriggerEnter(engine::Collider&) { m_events.Invoke(sceneObject()->Path()); }

void ExecuteOnTrigger::OnTriggerEnter2D(engine::Collider2D&) { m_events.Invoke(sceneObject()->Path()); }

}  // namespace PLGameplay
