/*
 * Registers 2D colliders with the physics system and gives derived shapes their placement in the
 * XY plane. Center, axes and scale are worked out from the transform on each call, with nothing
 * cached.
 */
#include "engine/physics/Collider2D.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Collider2D, "Engine.Collider2D")

void Collider2D::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_isTrigger", isTrigger_);
  v.Field("m_offset", offset_);
}

void Collider2D::OnEnable() {
  if (World* world = sceneObject()->world()) world->GetSystem<PhysicsSystem>().Register(*this);
}

void Collider2D::OnDisable() {
  if (World* world = sceneObject()->world())
    if (PhysicsSystem* physics = world->FindSystem<PhysicsSystem>()) physics->Unregister(*this);
}

Vec2 Collider2D::WorldCenter() const {
  // The offset is transformed in 3D first and loses its z only afterwards.
  Vec3 p = transform()->TransformPoint({offset_.x, offset_.y, 0});
  return {p.x, p.y};
}

void Collider2D::WorldAxes(Vec2 axes[2]) const {
  Vec3 right = transform()->rotation() * Vec3::Right();
  // An object tilted out of the plane leaves a shortened projection of its right axis, so the
  // length is needed to make it a unit vector again.
  float length = std::sqrt(right.x * right.x + right.y * right.y);
  // An object turned edge-on to the plane has no in-plane rotation to speak of.
  Vec2 u = length > 1e-6f ? Vec2{right.x / length, right.y / length} : Vec2{1, 0};
  axes[0] = u;
  // The second axis is the first turned a quarter counterclockwise, which keeps the pair
  // perpendicular and unmirrored: (0, 1) gives (-1, 0).
  axes[1] = {-u.y, u.x};
}

Vec2 Collider2D::PlaneScale() const {
  Vec3 s = transform()->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace engine
