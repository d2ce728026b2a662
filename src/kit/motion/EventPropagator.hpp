#pragma once
// Lets authored content fire an event list through one call, PropagateEvent.
#include "engine/core/Behaviour.hpp"
#include "engine/ui/SerializedEvent.hpp"

namespace PLGameplay {

class EventPropagator : public engine::Behaviour {
  ENGINE_OBJECT(EventPropagator, engine::Behaviour)

  void PropagateEvent();
  void Reflect(engine::ReflectVisitor& v) override;

  engine::SerializedEvent& GetEvent() { return m_event; }

 private:
  engine::SerializedEvent m_event;
};

}  // namespace PLGameplay
