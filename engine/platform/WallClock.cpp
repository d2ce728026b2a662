/*
 * Reads the time from an installed function when there is one, else from the system clock.
 */
#include "engine/platform/WallClock.hpp"

#include <chrono>

#include "engine/core/StaticState.hpp"

namespace engine::platform {

namespace {

std::function<int64_t()>& Override() {
  static std::function<int64_t()> clock;
  return clock;
}

// Registered during static initialisation; Override() builds its function on first use, so it is
// there whenever it is needed.
const bool kResetRegistered = (StaticState::OnReset([] { Override() = nullptr; }), true);

}  // namespace

int64_t WallClockMillis() {
  if (Override()) return Override()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetWallClock(std::function<int64_t()> clock) { Override() = std::move(clock); }

}  // namespace engine::platform
