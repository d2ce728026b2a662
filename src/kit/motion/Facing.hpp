#pragma once
// The rotation that faces a direction with the world's up, as Quat::LookRotation
// gives it, in fewer steps for the direction a turn towards the world's forward
// settles through: a hair off it, frame after frame, before it lands on it.
#include <cmath>

#include "engine/core/Math.hpp"

namespace PLGameplay {

// Quat::LookRotation(direction) to the bit.
inline engine::Quat FacingRotation(engine::Vec3 direction) {
  // (x, +0, 1) with |x| <= 2^-13: every length LookRotation takes is 1 to the bit
  // (1 + x² rounds to 1), so its normalisations divide by one and change nothing, and
  // the rotation's trace is 3, which picks its first case with s = 4. What is left is
  // its arithmetic on the vectors, the same operations in the same order.
  if (direction.z == 1.0f && engine::FloatBits(direction.y) == 0 && std::fabs(direction.x) <= 0x1p-13f) {
    const engine::Vec3 f = direction;
    const engine::Vec3 r = engine::Vec3::Cross(engine::Vec3::Up(), f);
    const engine::Vec3 u = engine::Vec3::Cross(f, r);
    const float s = 4.0f;
    return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  }
  return engine::Quat::LookRotation(direction);
}

}  // namespace PLGameplay
