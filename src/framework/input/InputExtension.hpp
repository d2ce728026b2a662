#pragma once
// The pointer position in units of the screen width (both coordinates divided by
// the width, the vertical one too), independent of the device's resolution.
#include "engine/core/Math.hpp"

namespace PLGameplay {

class InputExtension {
 public:
  // Zero while the screen has no width.
  static engine::Vec2 unescaledMousePosition();
};

}  // namespace PLGameplay
