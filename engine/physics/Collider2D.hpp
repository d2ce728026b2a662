#pragma once
// Base of the 2D collision areas, which live in the world's XY plane: the object's
// position drops its z, and only its rotation about Z turns the shape. 2D colliders meet
// only other 2D colliders and are not seen by 3D ray queries.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

class PhysicsSystem;
template <class, class>
class ColliderList;

class Collider2D : public Behaviour {
  ENGINE_OBJECT(Collider2D, Behaviour)
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }

  virtual Shape2D WorldShape() const = 0;

  void Reflect(ReflectVisitor& v) override;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Where the offset lands in the plane, and the object's in-plane axes.
  Vec2 WorldCenter() const;
  void WorldAxes(Vec2 axes[2]) const;
  // The object's lossy scale in the plane, sign dropped.
  Vec2 PlaneScale() const;

 private:
  friend class PhysicsSystem;
  template <class, class>
  friend class ColliderList;
  bool isTrigger_ = false;
  Vec2 offset_{};
  int32_t systemSlot_ = -1;
  uint64_t contactSerial_ = 0;
};

}  // namespace engine
