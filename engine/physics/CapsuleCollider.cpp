/*
 * Reduces the authored capsule to a world-space segment and a radius around it.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/ShapeMath.hpp"

namespace engine {

ENGINE_REGISTER(CapsuleCollider, "Engine.CapsuleCollider")

void CapsuleCollider::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  ShapeChanged();
  v.Field("m_center", center_);
  v.Field("m_radius", radius_);
  v.Field("m_height", height_);
  v.Field("m_direction", direction_);
}

Shape3D CapsuleCollider::WorldShape() const {
  const Transform& t = *transform();
  int axis = static_cast<int>(direction_);
  if (axis < 0 || axis > 2) axis = 1;
  Vec3 scale = AbsComponents(t.lossyScale());
  Vec3 localAxis;
  localAxis[axis] = 1;
  // The modulo picks the two axes across the capsule; for axis 2 they are 0 and 1.
  float radius = std::fabs(radius_) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // Never below the radius, so the segment cannot turn inside out: at scale 1 and radius 0.5,
  // height 2 puts the end points 0.5 from the center, while height 0.5 makes them coincide.
  float halfHeight = std::max(std::fabs(height_) * scale[axis] * 0.5f, radius);
  Vec3 center = PlacedCenter(t, center_);
  Vec3 along = (t.rotation() * localAxis) * (halfHeight - radius);
  return CapsuleShape{center - along, center + along, radius};
}

}  // namespace engine
