#include "engine/physics/Collider.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Collider, "Engine.Collider")

void Collider::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_isTrigger", isTrigger_);
}

void Collider::OnEnable() {
  if (World* world = sceneObject()->world()) world->GetSystem<PhysicsSystem>().Register(*this);
}

void Collider::OnDisable() {
  if (World* world = sceneObject()->world())
    if (PhysicsSystem* physics = world->FindSystem<PhysicsSystem>()) physics->Unregister(*this);
}

}  // namespace engine
