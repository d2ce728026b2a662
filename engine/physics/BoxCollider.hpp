#pragma once
// A box of `size` around `center`, both in the object's local space; it turns with the
// object and stretches with its lossy scale on each axis.
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_OBJECT(BoxCollider, Collider)
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
  }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
  }

  Shape3D WorldShape() const override;
  void Reflect(ReflectVisitor& v) override;

 private:
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
