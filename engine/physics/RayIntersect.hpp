#pragma once
// Ray against one world-space shape. A ray that starts inside (or on) a shape never hits
// it: queries cast from within a body see the bodies around it, not its own surface.
#include "engine/physics/Shapes.hpp"

namespace engine {

struct RayShapeHit {
  float distance = 0;  // along the unit direction, in world units
  Vec3 normal;         // outward surface normal at the entry point
};

// `unitDirection` must have length 1; `maxDistance` may be infinity.
bool IntersectRay(const Shape3D& shape, Vec3 origin, Vec3 unitDirection, float maxDistance, RayShapeHit* hit);
bool ContainsPoint(const Shape3D& shape, Vec3 point);
// IntersectRay for a sphere the origin is known to lie outside of (!SphereContains),
// in two halves: the distance, and the normal there (for the one hit that is kept).
bool EnterSphereFromOutside(const SphereShape& sphere, Vec3 origin, Vec3 unitDirection, float maxDistance,
                            float* distance);
Vec3 SphereHitNormal(const SphereShape& sphere, Vec3 origin, Vec3 unitDirection, float distance);
// ContainsPoint for a sphere.
inline bool SphereContains(const SphereShape& s, Vec3 p) {
  return (p - s.center).SqrMagnitude() <= s.radius * s.radius;
}

}  // namespace engine
