#include "engine/physics/SphereCollider.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/ShapeMath.hpp"

namespace engine {

ENGINE_REGISTER(SphereCollider, "Engine.SphereCollider")

void SphereCollider::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  ShapeChanged();
  v.Field("m_center", center_);
  v.Field("m_radius", radius_);
}

Shape3D SphereCollider::WorldShape() const {
  const Transform& t = *transform();
  return SphereShape{PlacedCenter(t, center_), std::fabs(radius_) * MaxComponent(AbsComponents(t.lossyScale()))};
}

}  // namespace engine
