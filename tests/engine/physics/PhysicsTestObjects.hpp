#pragma once
// Small scene pieces shared by the physics tests: a behaviour that records the trigger
// contacts its object receives, and one-line builders for collider objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace physics_test {

// Names of the objects whose colliders this object touched, in call order.
class TriggerLog : public engine::Behaviour {
  ENGINE_OBJECT(TriggerLog, engine::Behaviour)
 public:
  std::vector<std::string> entered;
  std::vector<std::string> entered2D;
  std::function<void(engine::Collider&)> onEnter;
  std::function<void(engine::Collider2D&)> onEnter2D;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

engine::SceneObject* MakeObject(const std::string& name, engine::Vec3 position, engine::SceneObject* parent = nullptr);

engine::SphereCollider* AddSphere(engine::SceneObject* object, float radius, bool trigger = false);
engine::BoxCollider* AddBox(engine::SceneObject* object, engine::Vec3 size, bool trigger = false);
engine::CapsuleCollider* AddCapsule(engine::SceneObject* object, float radius, float height,
                                    engine::CapsuleCollider::Direction direction, bool trigger = false);
engine::CircleCollider2D* AddCircle2D(engine::SceneObject* object, float radius, bool trigger = false);
engine::BoxCollider2D* AddBox2D(engine::SceneObject* object, engine::Vec2 size, bool trigger = false);

}  // namespace physics_test
