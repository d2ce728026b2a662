/*
 * Forwards pointer presses and releases to the shared static event, whose subscribers are dropped
 * whenever the engine resets static state.
 */
#include "src/framework/input/TouchArea.hpp"

#include "engine/core/StaticState.hpp"

namespace PLGameplay {

ENGINE_REGISTER(TouchArea, "PLGameplay.TouchArea")

namespace {
// The constant exists for its initialiser, which registers the reset handler during static
// initialisation.
const bool kResetRegistered = (engine::StaticState::OnReset([] { TouchArea::Input.Clear(); }), true);
}  // namespace

void TouchArea::SendInputEvent(PressType press) {
  if (Input.HasListeners()) Input.Invoke(press);
}

void TouchArea::OnPointerDown(engine::PointerEventData&) { SendInputEvent(PressType::DOWN); }

void TouchArea::OnPointerUp(engine::PointerEventData&) { SendInputEvent(PressType::UP); }

}  // namespace PLGameplay
