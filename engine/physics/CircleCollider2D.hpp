#pragma once
// A circle around `offset` in the XY plane; the radius grows by the larger of the
// object's absolute x and y scale, so it stays round.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
  ENGINE_OBJECT(CircleCollider2D, Collider2D)
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }

  Shape2D WorldShape() const override;
  void Reflect(ReflectVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
