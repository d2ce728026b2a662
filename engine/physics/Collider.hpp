#pragma once
// Base of the 3D collision volumes. A collider takes part in contacts and queries while
// it is enabled and its object is active in the hierarchy; it registers with the world's
// physics system in OnEnable and leaves in OnDisable.
//
// No rigidbody is needed for contacts: any two overlapping colliders on different
// objects, at least one of them a trigger, make a contact (see PhysicsSystem).
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

class PhysicsSystem;
template <class, class>
class ColliderList;

class Collider : public Behaviour {
  ENGINE_OBJECT(Collider, Behaviour)
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    TriggerChanged();
  }

  // The authored shape placed by the object's transform (position, rotation, lossy scale).
  virtual Shape3D WorldShape() const = 0;
  // The same, kept with its bounding sphere until the transform (or a parent) changes
  // or the authored shape does; what queries and the contact step use.
  struct PlacedShape {
    Shape3D shape;
    SphereShape bound;
  };
  const PlacedShape& placedShape() const;
  // Grows whenever a registered collider's authored shape changes, so those keeping
  // placed shapes of many colliders know when to look at each again.
  static uint64_t shapeEdits() { return shapeEdits_; }
  // The same for a registered collider's trigger flag.
  static uint64_t triggerEdits() { return triggerEdits_; }

  void Reflect(ReflectVisitor& v) override;

  // Final so a derived collider cannot skip its registration.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Writes the world shape and its bounding sphere into `placed` (what placedShape
  // keeps); a collider whose bound follows directly from its shape says so here.
  virtual void PlaceShape(PlacedShape& placed) const;

  // Derived colliders call it whenever an authored value of their shape changes. Only
  // a registered collider's edit is counted: one that is not registered (a clone being
  // filled in, a disabled one) is placed afresh when it registers.
  void ShapeChanged() {
    placedKnown_ = false;
    if (systemSlot_ >= 0) ++shapeEdits_;
  }

 private:
  // Only a registered collider's edit is counted: the system looks at a trigger's flag
  // when it registers.
  void TriggerChanged() {
    if (systemSlot_ >= 0) ++triggerEdits_;
  }

  friend class PhysicsSystem;
  template <class, class>
  friend class ColliderList;
  bool isTrigger_ = false;
  int32_t systemSlot_ = -1;   // index in the physics system's list while registered
  uint64_t contactSerial_ = 0;  // new on every registration, so re-enabling starts fresh contacts
  mutable PlacedShape placed_;
  mutable bool placedKnown_ = false;
  mutable const Transform* placedFor_ = nullptr;
  mutable uint64_t placedAtChange_ = 0;
  static inline uint64_t shapeEdits_ = 0;
  static inline uint64_t triggerEdits_ = 0;
};

}  // namespace engine
