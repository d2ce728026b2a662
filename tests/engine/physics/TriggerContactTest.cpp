// Trigger contacts in 3D: begin events once per overlap start on both objects, which
// colliders and behaviours take part, hooks that change the scene during delivery, and
// which shape pairs count as overlapping.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestObjects.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Overlap.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "tests/support/TestWorld.hpp"

namespace physics_test {
namespace {

using engine::Collider;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using Dir = engine::CapsuleCollider::Direction;
using Names = std::vector<std::string>;

class TriggerContactTest : public testing::Test {
 protected:
  // A 2x2x2 trigger box at the origin and a ball of radius 0.5 far in front of it.
  void SetUp() override {
    gate = MakeObject("Gate", {0, 0, 0});
    gateBox = AddBox(gate, {2, 2, 2}, true);
    gateLog = gate->AddComponent<TriggerLog>();
    walker = MakeObject("Walker", {0, 0, -5});
    walkerBall = AddSphere(walker, 0.5f);
    walkerLog = walker->AddComponent<TriggerLog>();
  }

  // Moves the walker by `step` along z each frame, `frames` times.
  void Walk(int frames, float step = 0.25f) {
    for (int i = 0; i < frames; ++i) {
      walker->transform()->SetPosition(walker->transform()->position() + Vec3{0, 0, step});
      w.Step();
    }
  }
  void PlaceWalker(Vec3 p) { walker->transform()->SetPosition(p); }

  testing_support::TestWorld w;
  SceneObject* gate = nullptr;
  engine::BoxCollider* gateBox = nullptr;
  TriggerLog* gateLog = nullptr;
  SceneObject* walker = nullptr;
  engine::SphereCollider* walkerBall = nullptr;
  TriggerLog* walkerLog = nullptr;
};

TEST_F(TriggerContactTest, WalkingThroughFiresOnceOnBothObjectsAtTheFirstTouch) {
  // From z = -5 the ball's front reaches the box face (z = -1) after 14 steps of 0.25.
  Walk(13);
  EXPECT_TRUE(gateLog->entered.empty());
  Walk(1);
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  EXPECT_EQ(walkerLog->entered, Names{"Gate"});
  // Through the box and out the far side: still one event each.
  Walk(26);
  EXPECT_GT(walker->transform()->position().z, 1.5f);
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  EXPECT_EQ(walkerLog->entered, Names{"Gate"});
  EXPECT_TRUE(gateLog->entered2D.empty());
}

TEST_F(TriggerContactTest, LeavingAndComingBackFiresAgain) {
  PlaceWalker({0, 0, 0});
  w.Step(3);
  ASSERT_EQ(gateLog->entered.size(), 1u);
  PlaceWalker({0, 0, 3});
  w.Step(2);
  PlaceWalker({0, 0, 0.5f});
  w.Step(2);
  EXPECT_EQ(gateLog->entered.size(), 2u);
  EXPECT_EQ(walkerLog->entered.size(), 2u);
}

TEST_F(TriggerContactTest, EveryEnabledBehaviourOfTheObjectGetsTheCallButNotItsChildren) {
  auto* second = gate->AddComponent<TriggerLog>();
  auto* disabled = gate->AddComponent<TriggerLog>();
  disabled->SetEnabled(false);
  auto* childLog = MakeObject("Inside", {0, 0, 0}, gate)->AddComponent<TriggerLog>();
  std::vector<const Collider*> received;
  second->onEnter = [&](Collider& other) { received.push_back(&other); };

  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  EXPECT_EQ(second->entered, Names{"Walker"});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], walkerBall);
  EXPECT_TRUE(disabled->entered.empty());
  EXPECT_TRUE(childLog->entered.empty());
}

TEST_F(TriggerContactTest, OnlyPairsWithATriggerMakeContacts) {
  gateBox->SetIsTrigger(false);
  PlaceWalker({0, 0, 0});
  w.Step(2);
  EXPECT_TRUE(gateLog->entered.empty());
  EXPECT_TRUE(walkerLog->entered.empty());
  // Becoming a trigger while overlapping starts the contact.
  gateBox->SetIsTrigger(true);
  w.Step();
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  // Two triggers meet as well.
  walkerBall->SetIsTrigger(true);
  PlaceWalker({0, 0, 5});
  w.Step();
  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(gateLog->entered.size(), 2u);
}

TEST_F(TriggerContactTest, CollidersOfOneObjectNeverTouchEachOther) {
  AddSphere(gate, 0.5f);
  w.Step(2);
  EXPECT_TRUE(gateLog->entered.empty());
}

TEST_F(TriggerContactTest, DisabledColliderTakesNoPartAndReEnablingStartsANewOverlap) {
  walkerBall->SetEnabled(false);
  Walk(40);  // straight through the gate
  EXPECT_TRUE(gateLog->entered.empty());

  PlaceWalker({0, 0, 0});
  walkerBall->SetEnabled(true);
  w.Step();
  ASSERT_EQ(gateLog->entered.size(), 1u);
  // Disabled and enabled again between two steps: still a new overlap start.
  walkerBall->SetEnabled(false);
  walkerBall->SetEnabled(true);
  w.Step();
  EXPECT_EQ(gateLog->entered.size(), 2u);
  w.Step(3);
  EXPECT_EQ(gateLog->entered.size(), 2u);
}

TEST_F(TriggerContactTest, InactiveObjectTakesNoPartAndReactivatingStartsANewOverlap) {
  PlaceWalker({0, 0, 0});
  walker->SetActive(false);
  w.Step(2);
  EXPECT_TRUE(gateLog->entered.empty());
  walker->SetActive(true);
  w.Step();
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  EXPECT_EQ(walkerLog->entered, Names{"Gate"});

  // The gate under a parent that is switched off and on again.
  SceneObject* holder = MakeObject("Holder", {0, 0, 0});
  gate->SetParent(holder);
  holder->SetActive(false);
  w.Step();
  holder->SetActive(true);
  w.Step();
  EXPECT_EQ(gateLog->entered.size(), 2u);
}

TEST_F(TriggerContactTest, AnObjectCreatedOverlappingGetsTheEventInTheNextStep) {
  SceneObject* visitor = MakeObject("Visitor", {0, 0.5f, 0});
  AddCapsule(visitor, 0.3f, 1.5f, Dir::Y);
  auto* visitorLog = visitor->AddComponent<TriggerLog>();
  w.Step();
  EXPECT_EQ(visitorLog->entered, Names{"Gate"});
  EXPECT_EQ(gateLog->entered, Names{"Visitor"});
}

TEST_F(TriggerContactTest, HookThatDestroysTheOtherObjectAtTheEndOfTheFrame) {
  gateLog->onEnter = [&](Collider& other) { w->Destroy(other.sceneObject()); };
  // Counted outside the walker, which is freed at the end of the frame.
  int walkerCalls = 0;
  walkerLog->onEnter = [&](Collider&) { ++walkerCalls; };
  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  // Deferred destruction: the walker is still there for the rest of the frame.
  EXPECT_EQ(walkerCalls, 1);
  w.Step(2);
  EXPECT_EQ(gateLog->entered.size(), 1u);
  EXPECT_EQ(w->FindObject("Walker"), nullptr);

  // The next visitor is paid for as well.
  SceneObject* next = MakeObject("Next", {0, 0, 0});
  AddSphere(next, 0.5f);
  w.Step(2);
  EXPECT_EQ(gateLog->entered, (Names{"Walker", "Next"}));
}

TEST_F(TriggerContactTest, HookThatDestroysAtOnceSkipsWhatIsLeftOfThatObject) {
  // A second gate overlapping the walker too: its contact was collected in the same step.
  SceneObject* gate2 = MakeObject("Gate2", {0, 0, 2});
  AddBox(gate2, {1, 1, 1}, true);
  auto* gate2Log = gate2->AddComponent<TriggerLog>();
  gateLog->onEnter = [&](Collider& other) { w->DestroyImmediate(other.sceneObject()); };

  PlaceWalker({0, 0, 1.3f});
  w.Step();
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  EXPECT_TRUE(gate2Log->entered.empty());
  w.Step(2);
  EXPECT_EQ(gateLog->entered.size(), 1u);
  EXPECT_TRUE(gate2Log->entered.empty());
  EXPECT_EQ(w->GetSystem<engine::PhysicsSystem>().ContactCount(), 0u);
}

TEST_F(TriggerContactTest, HookThatDisablesItsOwnColliderStopsTheRestOfTheDelivery) {
  auto* later = gate->AddComponent<TriggerLog>();
  gateLog->onEnter = [&](Collider&) { gateBox->SetEnabled(false); };
  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(gateLog->entered.size(), 1u);
  EXPECT_TRUE(later->entered.empty());
  EXPECT_TRUE(walkerLog->entered.empty());
}

TEST_F(TriggerContactTest, HookThatMovesTheOtherObjectAwayAndBack) {
  gateLog->onEnter = [&](Collider& other) { other.transform()->SetPosition({0, 0, 10}); };
  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(walkerLog->entered, Names{"Gate"});
  w.Step(2);
  EXPECT_EQ(gateLog->entered.size(), 1u);
  gateLog->onEnter = nullptr;
  PlaceWalker({0, 0, 0});
  w.Step(2);
  EXPECT_EQ(gateLog->entered.size(), 2u);
}

TEST_F(TriggerContactTest, HookThatAddsAColliderOverlappingTheGate) {
  gateLog->onEnter = [&](Collider& other) {
    if (other.sceneObject()->name() != "Walker") return;
    AddSphere(MakeObject("Spawned", {0, 0, 0}), 0.5f);
  };
  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(gateLog->entered, Names{"Walker"});
  w.Step();
  EXPECT_EQ(gateLog->entered, (Names{"Walker", "Spawned"}));
}

TEST_F(TriggerContactTest, DestroyedColliderLeavesTheContactSet) {
  PlaceWalker({0, 0, 0});
  w.Step();
  EXPECT_EQ(w->GetSystem<engine::PhysicsSystem>().ContactCount(), 1u);
  w->Destroy(walkerBall);
  w.Step(2);
  EXPECT_EQ(w->GetSystem<engine::PhysicsSystem>().ContactCount(), 0u);
  EXPECT_EQ(gateLog->entered.size(), 1u);
}

// Which shape pairs overlap. "A" is a trigger that logs; "B" is solid.
struct OverlapCase {
  const char* name;
  std::function<void()> build;
  bool expectContact;
};

// The step looks only at pairs with a trigger and sorts the begins it finds; the
// events must be those of checking every pair in registration order. Random scenes of
// triggers and solid bodies of every shape, moving each step, against that reference.
TEST(TriggerContactAgainstBruteForce, SameBeginsInTheSameOrderOnRandomScenes) {
  testing_support::TestWorld w;
  std::mt19937 random(5);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto randomVec = [&](float range) { return Vec3{uniform(-range, range), uniform(-range, range), uniform(-range, range)}; };
  Names calls;  // "receiver<-other", in delivery order
  std::vector<SceneObject*> objects;
  std::vector<Collider*> colliders;  // registration order
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = MakeObject("O" + std::to_string(i), randomVec(6));
    o->transform()->SetRotation(Quat::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)));
    const bool trigger = random() % 3 == 0;
    switch (random() % 3) {
      case 0: colliders.push_back(AddSphere(o, uniform(0.3f, 1.5f), trigger)); break;
      case 1: colliders.push_back(AddBox(o, {uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)}, trigger)); break;
      case 2: colliders.push_back(AddCapsule(o, uniform(0.2f, 0.8f), uniform(0.5f, 3), Dir::Y, trigger)); break;
    }
    TriggerLog* log = o->AddComponent<TriggerLog>();
    log->onEnter = [&calls, o](Collider& other) { calls.push_back(o->name() + "<-" + other.sceneObject()->name()); };
    objects.push_back(o);
  }
  std::set<std::pair<std::size_t, std::size_t>> before;
  int begins = 0;
  for (int step = 0; step < 200; ++step) {
    for (SceneObject* o : objects)
      if (random() % 5 == 0) o->transform()->SetPosition(randomVec(6));
    std::set<std::pair<std::size_t, std::size_t>> now;
    Names expected;
    for (std::size_t i = 0; i < colliders.size(); ++i)
      for (std::size_t j = i + 1; j < colliders.size(); ++j) {
        if (!colliders[i]->isTrigger() && !colliders[j]->isTrigger()) continue;
        if (!engine::Overlaps(colliders[i]->WorldShape(), colliders[j]->WorldShape())) continue;
        now.insert({i, j});
        if (before.count({i, j})) continue;
        expected.push_back(objects[i]->name() + "<-" + objects[j]->name());
        expected.push_back(objects[j]->name() + "<-" + objects[i]->name());
      }
    calls.clear();
    w.Step();
    ASSERT_EQ(calls, expected) << "step " << step;
    begins += static_cast<int>(expected.size() / 2);
    before = std::move(now);
  }
  EXPECT_GT(begins, 150);  // enough contacts start, several a step, for the order to be tested
}

// The step keeps the list of triggers between steps and finds the pairs by the bounds
// the ray grid keeps. Random edits that change either: colliders turning into triggers
// and back, disabled and enabled again (registering anew, at the end of the order,
// with fresh contacts), moved, with rays cast in between; against checking every pair
// of enabled colliders in registration order.
TEST(TriggerContactAgainstBruteForce, SameBeginsWhileTriggersChangeAndCollidersComeAndGo) {
  testing_support::TestWorld w;
  std::mt19937 random(11);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto randomVec = [&](float range) { return Vec3{uniform(-range, range), uniform(-range, range), uniform(-range, range)}; };
  Names calls;
  std::vector<Collider*> order;  // the enabled colliders in registration order
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = MakeObject("O" + std::to_string(i), randomVec(5));
    const bool trigger = random() % 3 == 0;
    if (random() % 2)
      order.push_back(AddSphere(o, uniform(0.3f, 1.5f), trigger));
    else
      order.push_back(AddBox(o, {uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)}, trigger));
    TriggerLog* log = o->AddComponent<TriggerLog>();
    log->onEnter = [&calls, o](Collider& other) { calls.push_back(o->name() + "<-" + other.sceneObject()->name()); };
  }
  std::vector<Collider*> all = order;
  std::set<std::pair<Collider*, Collider*>> before;  // (earlier, later) in registration order
  int begins = 0;
  for (int step = 0; step < 300; ++step) {
    for (Collider* c : all) {
      switch (random() % 12) {
        case 0: c->transform()->SetPosition(randomVec(5)); break;
        case 1: c->SetIsTrigger(!c->isTrigger()); break;
        case 2:
          c->SetEnabled(!c->enabled());
          std::erase(order, c);
          if (c->enabled()) order.push_back(c);
          // Leaving ends its contacts; coming back starts new ones.
          std::erase_if(before, [c](const auto& pair) { return pair.first == c || pair.second == c; });
          break;
        case 3: c->transform()->SetPosition(c->transform()->position() + randomVec(0.3f)); break;
        default: break;
      }
      if (random() % 20 == 0) engine::Physics::Raycast(randomVec(6), randomVec(1), 20);
    }
    std::set<std::pair<Collider*, Collider*>> now;
    Names expected;
    for (std::size_t i = 0; i < order.size(); ++i)
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        Collider* a = order[i];
        Collider* b = order[j];
        if (!a->isTrigger() && !b->isTrigger()) continue;
        if (!engine::Overlaps(a->WorldShape(), b->WorldShape())) continue;
        now.insert({a, b});
        if (before.count({a, b})) continue;
        expected.push_back(a->sceneObject()->name() + "<-" + b->sceneObject()->name());
        expected.push_back(b->sceneObject()->name() + "<-" + a->sceneObject()->name());
      }
    calls.clear();
    w.Step();
    ASSERT_EQ(calls, expected) << "step " << step;
    begins += static_cast<int>(expected.size() / 2);
    before = std::move(now);
  }
  EXPECT_GT(begins, 100);  // enough contacts start for the edits to be tested
}

SceneObject* Rotated(const char* name, Vec3 position, Vec3 euler) {
  SceneObject* o = MakeObject(name, position);
  o->transform()->SetRotation(Quat::Euler(euler));
  return o;
}

TEST(TriggerOverlapTest, TableOfShapePairs) {
  auto loggedTrigger = [](SceneObject* o) { o->AddComponent<TriggerLog>(); };
  const OverlapCase cases[] = {
      {"spheres just touching", [&] {
         AddSphere(MakeObject("A", {0, 0, 0}), 1, true);
         AddSphere(MakeObject("B", {1.5f, 0, 0}), 0.5f);
       }, true},
      {"spheres just apart", [&] {
         AddSphere(MakeObject("A", {0, 0, 0}), 1, true);
         AddSphere(MakeObject("B", {1.51f, 0, 0}), 0.5f);
       }, false},
      {"scaled sphere reaches further", [&] {
         SceneObject* a = MakeObject("A", {0, 0, 0});
         a->transform()->SetLocalScale({2, 2, 2});
         AddSphere(a, 0.5f, true);
         AddSphere(MakeObject("B", {1.4f, 0, 0}), 0.5f);
       }, true},
      {"sphere meets the corner of a turned box", [&] {
         AddBox(Rotated("A", {0, 0, 0}, {0, 45, 0}), {2, 2, 2}, true);
         AddSphere(MakeObject("B", {1.8f, 0, 0}), 0.5f);
       }, true},
      {"sphere beyond the corner of a turned box", [&] {
         AddBox(Rotated("A", {0, 0, 0}, {0, 45, 0}), {2, 2, 2}, true);
         AddSphere(MakeObject("B", {1.95f, 0, 0}), 0.5f);
       }, false},
      {"sphere beside an unturned box", [&] {
         AddBox(MakeObject("A", {0, 0, 0}), {2, 2, 2}, true);
         AddSphere(MakeObject("B", {1.8f, 0, 0}), 0.5f);
       }, false},
      {"turned box reaches an upright one", [&] {
         AddBox(Rotated("A", {0, 0, 0}, {0, 45, 0}), {2, 2, 2}, true);
         AddBox(MakeObject("B", {2.3f, 0, 0}), {2, 2, 2});
       }, true},
      {"boxes with crossed edges touching", [&] {
         AddBox(Rotated("A", {0, 0, 0}, {0, 0, 45}), {2, 2, 2}, true);
         AddBox(Rotated("B", {2.7f, 0, 0}, {0, 45, 0}), {2, 2, 2});
       }, true},
      {"boxes with crossed edges apart (only an edge axis separates them)", [&] {
         AddBox(Rotated("A", {0, 0, 0}, {0, 0, 45}), {2, 2, 2}, true);
         AddBox(Rotated("B", {2.95f, 0, 0}, {0, 45, 0}), {2, 2, 2});
       }, false},
      {"capsule lying on a box", [&] {
         AddBox(MakeObject("A", {0, 0, 0}), {2, 2, 2}, true);
         AddCapsule(MakeObject("B", {0, 1.4f, 0}), 0.5f, 4, Dir::X);
       }, true},
      {"capsule above a box", [&] {
         AddBox(MakeObject("A", {0, 0, 0}), {2, 2, 2}, true);
         AddCapsule(MakeObject("B", {0, 1.6f, 0}), 0.5f, 4, Dir::X);
       }, false},
      {"capsule grazing a box edge", [&] {
         AddBox(MakeObject("A", {0, 0, 0}), {2, 2, 2}, true);
         AddCapsule(MakeObject("B", {1.3f, 1.3f, 0}), 0.5f, 4, Dir::Z);
       }, true},
      {"capsule clear of a box edge", [&] {
         AddBox(MakeObject("A", {0, 0, 0}), {2, 2, 2}, true);
         AddCapsule(MakeObject("B", {1.4f, 1.4f, 0}), 0.5f, 4, Dir::Z);
       }, false},
      {"capsule through a box", [&] {
         AddBox(MakeObject("A", {0, 0, 0}), {0.2f, 0.2f, 0.2f}, true);
         AddCapsule(MakeObject("B", {0, 0, 0}), 0.1f, 10, Dir::Y);
       }, true},
      {"crossed capsules touching", [&] {
         AddCapsule(MakeObject("A", {0, 0, 0}), 0.5f, 4, Dir::X, true);
         AddCapsule(MakeObject("B", {0, 0.9f, 0}), 0.5f, 4, Dir::Z);
       }, true},
      {"crossed capsules apart", [&] {
         AddCapsule(MakeObject("A", {0, 0, 0}), 0.5f, 4, Dir::X, true);
         AddCapsule(MakeObject("B", {0, 1.1f, 0}), 0.5f, 4, Dir::Z);
       }, false},
      {"sphere on a capsule's rounded end", [&] {
         AddCapsule(MakeObject("A", {0, 0, 0}), 0.5f, 3, Dir::Y, true);
         AddSphere(MakeObject("B", {0, 1.9f, 0}), 0.5f);
       }, true},
      {"sphere above a capsule's rounded end", [&] {
         AddCapsule(MakeObject("A", {0, 0, 0}), 0.5f, 3, Dir::Y, true);
         AddSphere(MakeObject("B", {0, 2.1f, 0}), 0.5f);
       }, false},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld world;
    c.build();
    SceneObject* a = world->FindObject("A");
    ASSERT_NE(a, nullptr);
    loggedTrigger(a);
    world.Step();
    EXPECT_EQ(a->GetComponent<TriggerLog>()->entered.size(), c.expectContact ? 1u : 0u);
  }
}

}  // namespace
}  // namespace physics_test
