#pragma once
// Destroys its own object a set time after the object is created.
#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class KillMePlease : public engine::Behaviour {
  ENGINE_OBJECT(KillMePlease, engine::Behaviour)

  void Awake() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  float m_killTime = 0;
};

}  // namespace PLGameplay
