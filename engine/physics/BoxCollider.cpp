/*
 * Places the box in the world by turning the three unit axes with the object's rotation and
 * scaling the size on each axis.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/ShapeMath.hpp"

namespace engine {

ENGINE_REGISTER(BoxCollider, "Engine.BoxCollider")

void BoxCollider::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  ShapeChanged();
  v.Field("m_center", center_);
  v.Field("m_size", size_);
}

Shape3D BoxCollider::WorldShape() const {
  const Transform& t = *transform();
  Quat rotation = t.rotation();
  BoxShape box;
  box.center = PlacedCenter(t, center_);
  box.axis[0] = rotation * Vec3::Right();
  box.axis[1] = rotation * Vec3::Up();
  box.axis[2] = rotation * Vec3::Forward();
  // The absolute value keeps the extents positive on a mirrored object: size 2 at scale -3 gives a
  // half extent of 3.
  box.halfExtents = AbsComponents(Vec3::Scale(size_, t.lossyScale())) * 0.5f;
  return box;
}

}  // namespace engine
