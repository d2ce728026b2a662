#pragma once
// A capsule around `center` (local space) whose `height` (end to end, caps included)
// runs along one local axis. Scale: the height follows the lossy scale along that axis,
// the radius the larger absolute scale of the other two. A height below twice the
// radius leaves a sphere.
#include <cstdint>

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_OBJECT(CapsuleCollider, Collider)
 public:
  // Authored as 0, 1, 2; any other value reads as Y.
  enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };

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
  float height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    ShapeChanged();
  }
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
  }

  Shape3D WorldShape() const override;
  void Reflect(ReflectVisitor& v) override;

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

}  // namespace engine
