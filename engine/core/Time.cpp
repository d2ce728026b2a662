/*
 * Forwards both setters to the current world; without one they do nothing.
 */
#include "engine/core/Time.hpp"

namespace engine {

void Time::SetTimeScale(float scale) {
  if (World* w = World::Current()) w->SetTimeScale(scale);
}

void Time::SetTargetFrameRate(int32_t fps) {
  if (World* w = World::Current()) w->SetTargetFrameRate(fps);
}

}  // namespace engine
