#pragma once
// Frame time of the current world, as game code reads it. The readers are inline:
// behaviours ask for the frame's time step every frame.
#include <cstdint>

#include "engine/core/World.hpp"

namespace engine {

class Time {
 public:
  // Scaled seconds of the current frame.
  static float deltaTime() { return Clock().deltaTime; }
  static float unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
  // Scaled seconds since the world started.
  static float time() { return static_cast<float>(Clock().time); }
  static double timeAsDouble() { return Clock().time; }
  static float unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
  static uint64_t frameCount() { return Clock().frameCount; }
  static float timeScale() { return Clock().timeScale; }
  static void SetTimeScale(float scale);
  // Wanted frames per second (-1: as fast as the platform allows).
  static int32_t targetFrameRate() { return Clock().targetFrameRate; }
  static void SetTargetFrameRate(int32_t fps);

 private:
  // The current world's clock; a still clock when no world is current.
  static const WorldClock& Clock() {
    const World* w = World::Current();
    return w ? w->clock() : kStill;
  }
  static constexpr WorldClock kStill{};
};

}  // namespace engine
