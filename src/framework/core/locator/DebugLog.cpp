/*
 * Holds one on/off flag per channel and passes a message to the engine log only while its
 * channel's flag is set. Until Init has sized the flag list it is empty, so writing and switching
 * have no effect.
 */
#include "src/framework/core/locator/DebugLog.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"

namespace PLCore::Debug {

namespace {
struct State {
  std::vector<bool> enabled;
};
State& S() {
  static State state;
  // A static initialiser runs on the first call only, so the handler is registered once; a reset
  // empties the flags.
  static const bool registered = (engine::StaticState::OnReset([] { state = State{}; }), true);
  (void)registered;
  return state;
}
}  // namespace

void DebugLog::Init(int32_t channelCount) { S().enabled.assign(static_cast<std::size_t>(channelCount), true); }
bool DebugLog::IsInitialised() { return !S().enabled.empty(); }

void DebugLog::SetChannelEnabled(SharedSystems::Systems channel, bool enabled) {
  auto& e = S().enabled;
  if (channel >= 0 && static_cast<std::size_t>(channel) < e.size()) e[static_cast<std::size_t>(channel)] = enabled;
}

void DebugLog::Write(SharedSystems::Systems channel, std::string_view message) {
  auto& e = S().enabled;
  if (channel < 0 || static_cast<std::size_t>(channel) >= e.size() || !e[static_cast<std::size_t>(channel)]) return;
  engine::Log::Debug(SharedSystems::Name(channel), "{}", message);
}

}  // namespace PLCore::Debug
