#pragma once
// The click of every press on a selectable UI control, unless its object is
// tagged "DontTriggerAutoButtonSound" or sound effects are off.
#include "engine/core/Behaviour.hpp"

class AudioAutoButton : public engine::Behaviour {
  ENGINE_OBJECT(AudioAutoButton, engine::Behaviour)
 public:
  static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

  // After every Update, so the press of this frame has already selected its control.
  void LateUpdate() override;
};
