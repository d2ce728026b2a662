/*
 * Registers 3D colliders with the physics system as they are enabled, removes them as they are
 * disabled, and caches each one's placed shape.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Overlap.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Collider, "Engine.Collider")

void Collider::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_isTrigger", isTrigger_);
  // The visitor may have written the flag without going through SetIsTrigger, so the edit is
  // counted here.
  TriggerChanged();
}

const Collider::PlacedShape& Collider::placedShape() const {
  const Transform* t = transform();
  // The cache holds only while the shape is unedited, the transform is the same object and its
  // change count has not moved.
  if (!placedKnown_ || placedFor_ != t || placedAtChange_ != t->changeCount()) {
    PlaceShape(placed_);
    // The world pose is current now, so its change count stays until the next change.
    (void)t->position();
    placedFor_ = t;
    placedAtChange_ = t->changeCount();
    placedKnown_ = true;
  }
  return placed_;
}

void Collider::PlaceShape(PlacedShape& placed) const {
  placed.shape = WorldShape();
  placed.bound = BoundingSphere(placed.shape);
}

void Collider::OnEnable() {
  if (World* world = sceneObject()->world()) world->GetSystem<PhysicsSystem>().Register(*this);
}

void Collider::OnDisable() {
  // A missing physics system is accepted here, since there is then no list to leave.
  if (World* world = sceneObject()->world())
    if (PhysicsSystem* physics = world->FindSystem<PhysicsSystem>()) physics->Unregister(*this);
}

}  // namespace engine
