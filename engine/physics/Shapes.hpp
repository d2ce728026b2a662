#pragma once
// World-space collision shapes. Colliders turn their authored local shape into one of
// these each physics step and query, so the geometry code never touches transforms.
#include <variant>

#include "engine/core/Math.hpp"

namespace engine {

struct SphereShape {
  Vec3 center;
  float radius = 0;
};

// An oriented box: unit world axes (the object's right, up, forward) and half sizes along them.
struct BoxShape {
  Vec3 center;
  Vec3 axis[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  Vec3 halfExtents;
};

// All points within `radius` of the segment a-b.
struct CapsuleShape {
  Vec3 a;
  Vec3 b;
  float radius = 0;
};

using Shape3D = std::variant<SphereShape, BoxShape, CapsuleShape>;

struct CircleShape2D {
  Vec2 center;
  float radius = 0;
};

// An oriented rectangle in the XY plane: unit axes and half sizes along them.
struct BoxShape2D {
  Vec2 center;
  Vec2 axis[2] = {Vec2{1, 0}, Vec2{0, 1}};
  Vec2 halfExtents;
};

using Shape2D = std::variant<CircleShape2D, BoxShape2D>;

}  // namespace engine
