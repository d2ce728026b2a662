/*
 * Forwards a call, which content can make by method name, to the serialized event list, passing
 * the path of the owning object.
 */
#include "src/kit/motion/EventPropagator.hpp"

#include "engine/core/SceneObject.hpp"

namespace PLGameplay {

ENGINE_REGISTER(EventPropagator, "PLGameplay.EventPropagator")

void EventPropagator::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_event", m_event);
  v.Method("PropagateEvent", &EventPropagator::PropagateEvent);
}

void EventPropagator::PropagateEvent() { m_event.Invoke(sceneObject()->Path()); }

}  // namespace PLGameplay
