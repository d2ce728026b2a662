#pragma once
// A finger (or the mouse button) as seen in one frame.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int32_t fingerId = 0;
  // Screen pixels, origin bottom-left.
  Vec2 position;
  // Movement since the previous frame.
  Vec2 deltaPosition;
  // Began: went down this frame and is held. Ended: released this frame (also when it
  // went down in this same frame: `beganThisFrame` tells that case apart).
  TouchPhase phase = TouchPhase::Began;
  bool beganThisFrame = false;
};

}  // namespace engine
