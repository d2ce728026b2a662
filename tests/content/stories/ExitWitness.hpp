#pragma once
// A behaviour a story puts next to the hospital exit: it sees every body that enters
// the exit's trigger right after the exit has handled it, so a story can check what
// the exit did (payment, sound, vibration) and count payments without asking the bank.
#include <functional>

#include "engine/core/Behaviour.hpp"

class Patient;

namespace stories {

class ExitWitness : public engine::Behaviour {
  ENGINE_OBJECT(ExitWitness, engine::Behaviour)
 public:
  std::function<void(Patient&)> onPatient;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace stories
