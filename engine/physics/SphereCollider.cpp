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
  PlacedShape placed;
  PlaceShape(placed);
  return placed.shape;
}

void SphereCollider::PlaceShape(PlacedShape& placed) const {
  // Worked out here rather than in a helper of its own: this runs for every collider
  // that moved, and the call would cost more than the sphere.
  const Transform& t = *transform();
  const SphereShape sphere{PlacedCenter(t, center_), std::fabs(radius_) * MaxComponent(AbsComponents(t.lossyScale()))};
  // A sphere is its own bounding sphere; the kept one is written in place.
  if (auto* kept = std::get_if<SphereShape>(&placed.shape))
    *kept = sphere;
  else
    placed.shape = sphere;
  placed.bound = sphere;
}

}  // namespace engine
