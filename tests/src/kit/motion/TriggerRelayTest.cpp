/*
 * Checks that an object entering a trigger volume, in 3D or 2D physics, runs the volume's event
 * list. Each entry test builds a volume with a relay and a visitor placed away from it, steps the
 * world, then moves the visitor to the origin and steps again. The relay's list bumps one counter
 * directly and another through the propagator's own event, so both must read 1. The last test
 * calls the propagator by its bound name without physics.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "src/kit/motion/EventPropagator.hpp"
#include "src/kit/motion/ExecuteOnTrigger.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using PLGameplay::EventPropagator;
using PLGameplay::ExecuteOnTrigger;

class TriggerRelayTest : public ::testing::Test {
 protected:
  TriggerRelayTest() {
    engine::SceneObject* relayObject = engine::SceneObject::Create("Relay");
    propagator = relayObject->AddComponent<EventPropagator>();
    propagator->GetEvent().AddListener([this] { ++propagated; });
  }
  // A trigger volume whose event list calls the propagator, plus a code listener.
  ExecuteOnTrigger* AddRelay(engine::SceneObject* volume) {
    auto* relay = volume->AddComponent<ExecuteOnTrigger>();
    // The method is given as a string, so a rename would not be caught by the compiler.
    relay->Events().persistentCalls().Add(propagator, "PropagateEvent");
    relay->Events().AddListener([this] { ++entered; });
    return relay;
  }

  // Members are built before the constructor body runs, so this world is already current when the
  // relay object is created.
  testing_support::TestWorld world;
  EventPropagator* propagator = nullptr;
  int propagated = 0;
  int entered = 0;
};

TEST_F(TriggerRelayTest, ThreeDimensionalEntryRunsTheEventListOnce) {
  engine::SceneObject* volume = engine::SceneObject::Create("Door");
  volume->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
  AddRelay(volume);
  engine::SceneObject* visitor = engine::SceneObject::Create("Patient");
  visitor->transform()->SetPosition({5, 0, 0});
  visitor->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  // At x = 5 with radius 0.5 the sphere reaches no nearer than 4.5, so this step records a start
  // outside the volume.
  world.Step();
  EXPECT_EQ(entered, 0);

  visitor->transform()->SetPosition({0, 0, 0});
  // The visitor stays inside over three frames, so a count of 1 also shows that staying does not
  // fire again.
  world.Step(3);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(propagated, 1);
}

TEST_F(TriggerRelayTest, TwoDimensionalEntryRunsTheEventListToo) {
  engine::SceneObject* volume = engine::SceneObject::Create("Zone");
  volume->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  AddRelay(volume);
  engine::SceneObject* visitor = engine::SceneObject::Create("Coin");
  visitor->transform()->SetPosition({5, 0, 0});
  visitor->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  world.Step();
  visitor->transform()->SetPosition({0, 0, 0});
  world.Step(2);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(propagated, 1);
}

TEST_F(TriggerRelayTest, PropagatorIsCallableFromContent) {
  const engine::MethodBinding* method = EventPropagator::StaticType().FindMethod("PropagateEvent");
  ASSERT_NE(method, nullptr);
  method->invoke(*propagator, {});
  EXPECT_EQ(propagated, 1);
}

}  // namespace
