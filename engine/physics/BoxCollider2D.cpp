/*
 * Builds the turned world rectangle from the base class's placement helpers.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <cmath>

namespace engine {

ENGINE_REGISTER(BoxCollider2D, "Engine.BoxCollider2D")

void BoxCollider2D::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_size", size_);
}

Shape2D BoxCollider2D::WorldShape() const {
  BoxShape2D box;
  box.center = WorldCenter();
  WorldAxes(box.axis);
  Vec2 scale = PlaneScale();
  // PlaneScale has already dropped its sign, so only the size needs fabs: size -4 at scale 0.5
  // gives 1.
  box.halfExtents = {std::fabs(size_.x) * scale.x * 0.5f, std::fabs(size_.y) * scale.y * 0.5f};
  return box;
}

}  // namespace engine
