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

SphereShape SphereCollider::WorldSphere() const {
  const Transform& t = *transform();
  return {PlacedCenter(t, center_), std::fabs(radius_) * MaxComponent(AbsComponents(t.lossyScale()))};
}

Shape3D SphereCollider::WorldShape() const { return WorldSphere(); }

void SphereCollider::PlaceShape(PlacedShape& placed) const {
  // A sphere is its own bounding sphere; the kept one is written in place.
  const SphereShape sphere = WorldSphere();
  if (auto* kept = std::get_if<SphereShape>(&placed.shape))
    *kept = sphere;
  else
    placed.shape = sphere;
  placed.bound = sphere;
}

}  // namespace engine
