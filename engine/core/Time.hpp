#pragma once
// Frame time of the current world, as game code reads it.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled seconds of the current frame.
  static float deltaTime();
  static float unscaledDeltaTime();
  // Scaled seconds since the world started.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static uint64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  // Wanted frames per second (-1: as fast as the platform allows).
  static int32_t targetFrameRate();
  static void SetTargetFrameRate(int32_t fps);
};

}  // namespace engine
