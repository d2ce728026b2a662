#pragma once
// Runs an authored event list whenever another body enters its trigger volume, in 3D or 2D physics.
#include "engine/core/Behaviour.hpp"
#include "engine/ui/SerializedEvent.hpp"

namespace PLGameplay {

class ExecuteOnTrigger : public engine::Behaviour {
  ENGINE_OBJECT(ExecuteOnTrigger, engine::Behaviour)

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void Reflect(engine::ReflectVisitor& v) override;

  engine::SerializedEvent& Events() { return m_events; }

 private:
  engine::SerializedEvent m_events;
};

}  // namespace PLGameplay
