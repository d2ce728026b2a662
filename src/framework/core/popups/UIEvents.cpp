/*
 * Passes pop-up counts on to the subscribers of two static events, and drops those subscribers
 * when the engine resets its static state.
 */
#include "src/framework/core/popups/UIEvents.hpp"

#include "engine/core/StaticState.hpp"

namespace PLCore::Events {

namespace {
// The comma expression runs OnReset during static initialisation; the constant itself just holds
// true.
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 UIEvents::PopUpShown.Clear();
                                 UIEvents::PopUpClosed.Clear();
                               }),
                               true);
}  // namespace

void UIEvents::SendPopUpShownEvent(int32_t totalActivePopUps) {
  if (PopUpShown.HasListeners()) PopUpShown.Invoke(totalActivePopUps);
}

void UIEvents::SendPopUpClosedEvent(int32_t totalActivePopUps) {
  if (PopUpClosed.HasListeners()) PopUpClosed.Invoke(totalActivePopUps);
}

}  // namespace PLCore::Events
