#pragma once
// The up hints used when turning an object to face along a spline.
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

namespace PLGameplay {

// Maps an up-hint choice (UP, DOWN, FORWARD, BACKWARD, LEFT, RIGHT = 0 ... 5) onto the axes of
// `axes`; any other value gives the zero vector.
template <class Direction>
engine::Vec3 UpHintFrom(const engine::Transform& axes, Direction direction) {
  switch (static_cast<int>(direction)) {
    case 0: return axes.up();
    case 1: return -axes.up();
    case 2: return axes.forward();
    case 3: return -axes.forward();
    case 4: return -axes.right();
    case 5: return axes.right();
    default: return engine::Vec3::Zero();
  }
}

}  // namespace PLGameplay
