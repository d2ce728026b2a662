#include "engine/core/Time.hpp"

#include "engine/core/World.hpp"

namespace engine {

namespace {
const WorldClock& Clock() {
  static const WorldClock none;
  World* w = World::Current();
  return w ? w->clock() : none;
}
}  // namespace

float Time::deltaTime() { return Clock().deltaTime; }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Clock().time); }
double Time::timeAsDouble() { return Clock().time; }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
uint64_t Time::frameCount() { return Clock().frameCount; }
float Time::timeScale() { return Clock().timeScale; }
int32_t Time::targetFrameRate() { return Clock().targetFrameRate; }

void Time::SetTimeScale(float scale) {
  if (World* w = World::Current()) w->SetTimeScale(scale);
}

void Time::SetTargetFrameRate(int32_t fps) {
  if (World* w = World::Current()) w->SetTargetFrameRate(fps);
}

}  // namespace engine
