#pragma once
// Selection feedback for presses on selectable UI controls, for scenes that want
// it on top of the haptics manager's own (one press then vibrates twice).
// Objects tagged "DontTriggerHaptic" are left out.
#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class AutoHaptic : public engine::Behaviour {
  ENGINE_OBJECT(AutoHaptic, engine::Behaviour)
 public:
  static constexpr const char* DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

  void Update() override;
};

}  // namespace PLGameplay
