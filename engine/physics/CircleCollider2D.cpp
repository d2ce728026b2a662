/*
 * Places the circle using the base class's center and scale.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER(CircleCollider2D, "Engine.CircleCollider2D")

void CircleCollider2D::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_radius", radius_);
}

Shape2D CircleCollider2D::WorldShape() const {
  Vec2 scale = PlaneScale();
  // Radius 0.5 at scale (2, 3) gives 1.5; fabs keeps a negative authored radius from giving a
  // negative one here.
  return CircleShape2D{WorldCenter(), std::fabs(radius_) * std::max(scale.x, scale.y)};
}

}  // namespace engine
