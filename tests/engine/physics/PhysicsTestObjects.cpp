/*
 * Gives the physics tests a record of trigger contacts and short builders for the objects that
 * cause them. An object made by MakeObject gets its colliders from the Add functions, which return
 * the new component so that a test can adjust it further. During a step, TriggerLog notes what its
 * object met, with 2D and 3D contacts kept apart.
 */
#include "PhysicsTestObjects.hpp"

namespace physics_test {

// Registration under a name lets template files carry this behaviour, so clones made from content
// can log contacts too.
ENGINE_REGISTER(TriggerLog, "Tests.TriggerLog")

void TriggerLog::OnTriggerEnter(engine::Collider& other) {
  // The name is stored before the hook runs, so a hook that reads the log already finds this
  // contact in it.
  entered.push_back(other.sceneObject()->name());
  // The hook is optional, and calling an empty std::function would throw.
  if (onEnter) onEnter(other);
}

void TriggerLog::OnTriggerEnter2D(engine::Collider2D& other) {
  entered2D.push_back(other.sceneObject()->name());
  if (onEnter2D) onEnter2D(other);
}

engine::SceneObject* MakeObject(const std::string& name, engine::Vec3 position, engine::SceneObject* parent) {
  engine::SceneObject* object = engine::SceneObject::Create(name, parent);
  // The parent is already set at creation, so the position is applied to the object in its final
  // place in the tree.
  object->transform()->SetPosition(position);
  return object;
}

engine::SphereCollider* AddSphere(engine::SceneObject* object, float radius, bool trigger) {
  auto* c = object->AddComponent<engine::SphereCollider>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return c;
}

engine::BoxCollider* AddBox(engine::SceneObject* object, engine::Vec3 size, bool trigger) {
  auto* c = object->AddComponent<engine::BoxCollider>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return c;
}

engine::CapsuleCollider* AddCapsule(engine::SceneObject* object, float radius, float height,
                                    engine::CapsuleCollider::Direction direction, bool trigger) {
  auto* c = object->AddComponent<engine::CapsuleCollider>();
  c->SetRadius(radius);
  c->SetHeight(height);
  c->SetDirection(direction);
  c->SetIsTrigger(trigger);
  return c;
}

engine::CircleCollider2D* AddCircle2D(engine::SceneObject* object, float radius, bool trigger) {
  auto* c = object->AddComponent<engine::CircleCollider2D>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return c;
}

engine::BoxCollider2D* AddBox2D(engine::SceneObject* object, engine::Vec2 size, bool trigger) {
  auto* c = object->AddComponent<engine::BoxCollider2D>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return c;
}

}  // namespace physics_test
