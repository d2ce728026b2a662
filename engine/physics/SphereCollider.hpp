#pragma once
// A sphere around `center` (local space). A sphere stays round under non-uniform scale:
// its radius grows by the largest absolute component of the object's lossy scale.
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_OBJECT(SphereCollider, Collider)
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

  Shape3D WorldShape() const override;
  void Reflect(ReflectVisitor& v) override;

 protected:
  void PlaceShape(PlacedShape& placed) const override;

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
};

}  // namespace engine
