#pragma once
// A rectangle of `size` around `offset` in the XY plane, turned by the object's rotation
// about Z and stretched by its x and y scale.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
  ENGINE_OBJECT(BoxCollider2D, Collider2D)
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  Shape2D WorldShape() const override;
  void Reflect(ReflectVisitor& v) override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
