#pragma once
// A half line: where it starts and the unit direction it goes in (world space).
#include "engine/core/Math.hpp"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
