#pragma once
// The wall clock: milliseconds since 1970-01-01 UTC as the device reports them.
// Unlike the frame clock it goes on while the game is closed, and it can jump either
// way when the user or the network sets the device's time, so its readers must not
// assume it only grows.
#include <cstdint>
#include <functional>

namespace engine::platform {

int64_t WallClockMillis();
// Replaces the device's clock (tests); an empty function puts the device's clock
// back, as does a reset of the process-wide state.
void SetWallClock(std::function<int64_t()> clock);

}  // namespace engine::platform
