#pragma once
// Whether two world-space shapes share at least one point (touching counts).
#include "engine/physics/Shapes.hpp"

namespace engine {

bool Overlaps(const Shape3D& a, const Shape3D& b);
bool Overlaps(const Shape2D& a, const Shape2D& b);

// A sphere around the shape, for a cheap rejection before the exact test.
SphereShape BoundingSphere(const Shape3D& shape);
CircleShape2D BoundingCircle(const Shape2D& shape);

}  // namespace engine
