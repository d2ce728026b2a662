/*
 * Sends the static application events and registers, during static initialisation, a hook that
 * drops their subscribers on a static-state reset.
 */
#include "src/framework/core/base/CoreEvents.hpp"

#include "engine/core/StaticState.hpp"

namespace PLCore::Events {

namespace {
// The comma expression runs OnReset for its effect and yields true, which gives the constant its
// value. Without the hook, listeners added before a reset would still be called after it.
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 CoreEvents::SystemBackPressed.Clear();
                                 CoreEvents::highPriorityPause.Clear();
                                 CoreEvents::lowPriorityPause.Clear();
                                 CoreEvents::highPriorityQuit.Clear();
                                 CoreEvents::lowPriorityQuit.Clear();
                               }),
                               true);
}  // namespace

void CoreEvents::SendSystemBackPressedEvent() {
  if (SystemBackPressed.HasListeners()) SystemBackPressed.Invoke();
}
// Nothing here ties the two priorities together: the caller must send the high one before the low
// one.
void CoreEvents::SendHighPriorityPauseEvent(bool pause) {
  if (highPriorityPause.HasListeners()) highPriorityPause.Invoke(pause);
}
void CoreEvents::SendLowPriorityPauseEvent(bool pause) {
  if (lowPriorityPause.HasListeners()) lowPriorityPause.Invoke(pause);
}
void CoreEvents::SendHighPriorityQuitEvent() {
  if (highPriorityQuit.HasListeners()) highPriorityQuit.Invoke();
}
void CoreEvents::SendLowPriorityQuitEvent() {
  if (lowPriorityQuit.HasListeners()) lowPriorityQuit.Invoke();
}

}  // namespace PLCore::Events
