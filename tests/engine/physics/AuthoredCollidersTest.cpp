// Colliders authored as content: the reflected fields load from template files, and
// clones of the templates take part in contacts and queries as soon as they exist.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestObjects.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/support/TestWorld.hpp"

namespace physics_test {
namespace {

using engine::Physics;
using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Resources is global state, so the fixture clears it on both sides of a test: templates loaded
// elsewhere do not leak in, and these do not leak out.
class AuthoredCollidersTest : public testing::Test {
 protected:
  AuthoredCollidersTest() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  // The body runs before the members are destroyed, so the templates are cleared while the world w
  // still exists.
  ~AuthoredCollidersTest() override { engine::Resources::Clear(); }
  testing_support::TestWorld w;
};

TEST_F(AuthoredCollidersTest, FieldsLoadFromTemplates) {
  SceneObject* gate = engine::Resources::Load("Prefabs/ExitGate");
  ASSERT_NE(gate, nullptr);
  auto* box = gate->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  // Exact comparison works because the authored numbers, such as 0.25 and 0.5, have exact float
  // values.
  EXPECT_EQ(box->center(), (Vec3{0, 1, 0}));
  EXPECT_EQ(box->size(), (Vec3{4, 2, 1}));
  // The gate carries a 3D and a 2D collider side by side; the 2D one repeats the x and y of the 3D
  // centre and size.
  auto* box2D = gate->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box2D, nullptr);
  EXPECT_TRUE(box2D->isTrigger());
  EXPECT_EQ(box2D->offset(), (Vec2{0, 1}));
  EXPECT_EQ(box2D->size(), (Vec2{4, 2}));

  SceneObject* patient = engine::Resources::Load("Prefabs/Patient");
  ASSERT_NE(patient, nullptr);
  auto* capsule = patient->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FALSE(capsule->isTrigger());
  EXPECT_EQ(capsule->center(), (Vec3{0, 0, 0.5f}));
  EXPECT_EQ(capsule->radius(), 0.25f);
  EXPECT_EQ(capsule->height(), 2.0f);
  EXPECT_EQ(capsule->direction(), engine::CapsuleCollider::Direction::Z);
  auto* circle = patient->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->offset(), (Vec2{0, 1}));
  EXPECT_EQ(circle->radius(), 0.25f);
}

TEST_F(AuthoredCollidersTest, ClonesMeetAndAreSeenByRays) {
  SceneObject* gateTemplate = engine::Resources::Load("Prefabs/ExitGate");
  SceneObject* patientTemplate = engine::Resources::Load("Prefabs/Patient");
  ASSERT_TRUE(gateTemplate && patientTemplate);
  // Templates live outside the world and are never hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, Physics::kInfinity));

  SceneObject* gate = engine::Instantiate(gateTemplate, Vec3{0, 0, 0}, Quat::Identity());
  SceneObject* waiting = engine::Instantiate(patientTemplate, Vec3{10, 0, 10}, Quat::Identity());
  ASSERT_TRUE(gate && waiting);

  // The capsule runs along z from 9.5 to 11.5; the trigger gate is passed through on request,
  // and the disabled large sphere takes no part.
  engine::RaycastHit hit;
  // No step has run since the clones were made, so the query itself has to find the new colliders.
  ASSERT_TRUE(Physics::Raycast({10, 0, -3}, {0, 0, 1}, Physics::kInfinity, &hit, Physics::kAllLayers,
                               engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider.get(), waiting->GetComponent<engine::CapsuleCollider>());
  // The capsule's centre is at z = 10 + 0.5 and its height of 2 includes the round ends, so it
  // starts at 9.5; from z = -3 that is 12.5.
  EXPECT_NEAR(hit.distance, 12.5f, 1e-4f);

  // Placed to overlap the gate in both systems. In 3D the capsule spans y 0.25 to 0.75 inside the
  // box's 0 to 2; in 2D the circle's centre is at 0.5 + 1 = 1.5 with radius 0.25, inside the same
  // range.
  SceneObject* leaving = engine::Instantiate(patientTemplate, Vec3{0, 0.5f, 0}, Quat::Identity());
  w.Step();
  auto* gateLog = gate->GetComponent<TriggerLog>();
  // Comparing whole vectors also fails on a repeated contact or on one with the other patient,
  // which stands 10 units away.
  EXPECT_EQ(gateLog->entered, std::vector<std::string>{leaving->name()});
  EXPECT_EQ(gateLog->entered2D, std::vector<std::string>{leaving->name()});
  EXPECT_TRUE(waiting->GetComponent<TriggerLog>()->entered.empty());
}

}  // namespace
}  // namespace physics_test
