#pragma once
// Pointer input of the current frame, for game code: the primary pointer as mouse
// button 0 and every finger as a touch. Positions are screen pixels with the origin
// at the bottom-left. Reads the current world's input stage; without a world (or
// before any input system exists) nothing is down.
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class Input {
 public:
  // Only button 0 (the primary pointer: mouse or first finger) exists; others read false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  // Last known primary pointer position (z is 0).
  static Vec3 mousePosition();

  static int touchCount();
  // Touch `index` of this frame; an index out of range gives a default touch.
  static Touch GetTouch(int index);
};

}  // namespace engine
