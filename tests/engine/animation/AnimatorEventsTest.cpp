// Who receives animation events, and what a handler may do to the animator that is
// in the middle of delivering them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {

// A receiver whose reaction each test chooses.
class Reactor : public Behaviour {
  ENGINE_OBJECT(Reactor, Behaviour)
 public:
  // Counts before calling onHit and touches no member after it, because a reaction may destroy the
  // object this component sits on.
  void Hit() {
    ++hits;
    if (onHit) onHit();
  }
  void Reflect(ReflectVisitor& v) override {
    Super::Reflect(v);
    // An event finds its receiver by this registered name, so it has to match the function given
    // to AddEvent.
    v.Method("Hit", &Reactor::Hit);
  }
  std::function<void()> onHit;
  int hits = 0;
};
ENGINE_REGISTER(Reactor, "Tests.Animation.Reactor")

namespace {

// "Burst" fires Hit, Mark 7, Hit at 0.1 s; "Calm" has no events; default "Calm".
std::shared_ptr<AnimatorController> BurstController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base Layer");
  c->AddState(0, "Calm", AnimationClip::Make(1, true));
  auto burst = AnimationClip::Make(1, false);
  // Three events at one time keep the order they were added in, which lets a test see exactly
  // where a delivery was cut short: after the first Hit, neither Mark nor the second Hit may
  // arrive.
  burst->AddEvent(0.1f, "Hit");
  burst->AddEvent(0.1f, "Mark", 7);
  burst->AddEvent(0.1f, "Hit");
  c->AddState(0, "Burst", burst);
  return c;
}

struct EventFixture : ::testing::Test {
  // Has to be declared before reactor, whose initialiser already uses c.object; members are built
  // in order of declaration.
  Character c{BurstController()};
  Reactor* reactor = c.object->AddComponent<Reactor>();
  void PlayBurstThroughItsEvents() {
    c.animator->Play("Burst", 0, 0);
    // The first frame enters Burst at time 0, and the seven after it carry the clip past its
    // events at 0.1 s.
    c.Frames(1 + 7);
  }
};

TEST_F(EventFixture, EveryBehaviourOfTheObjectWithTheMethodHearsIt) {
  auto* second = c.object->AddComponent<Reactor>();
  second->SetEnabled(false);
  auto* onChild = c.arm->AddComponent<Reactor>();
  PlayBurstThroughItsEvents();
  EXPECT_EQ(reactor->hits, 2);
  EXPECT_EQ(second->hits, 2) << "disabled behaviours hear events too, like messages";
  EXPECT_EQ(onChild->hits, 0) << "only the animator's own object is addressed";
  EXPECT_EQ(c.recorder->Joined(), "Mark 7");
}

TEST_F(EventFixture, AnEventNobodyHearsIsReportedOnce) {
  LogCapture log;
  auto clip = AnimationClip::Make(0.5f, true);
  clip->AddEvent(0.25f, "NoSuchMethod");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  controller->AddState(0, "Lonely", clip);
  c.animator->SetController(AssetRef<AnimatorController>(controller));
  // The clip of 0.5 s loops several times in 120 frames, so the event comes up again and again,
  // yet only one warning is logged.
  c.Frames(120);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
  EXPECT_TRUE(log.Contains("'NoSuchMethod'"));
}

TEST_F(EventFixture, PlayFromAHandlerTakesEffectAtTheNextStep) {
  int hitsSeen = 0;
  reactor->onHit = [&] {
    // Only the first hit asks for Calm; the second arrives in the same step and just counts.
    if (++hitsSeen == 1) c.animator->Play("Calm", 0, 0.5f);
  };
  PlayBurstThroughItsEvents();
  // Both hits of the step were delivered; the Play waited for the next step.
  EXPECT_EQ(reactor->hits, 2);
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Calm"));
  // The step that enters a state by Play does not also advance it, so the time is still the 0.5
  // that was asked for.
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(EventFixture, PlayFromAHandlerIsNotVisibleDuringTheSameStep) {
  reactor->onHit = [&] {
    c.animator->Play("Calm", 0, 0);
    // Checked inside the handler, right after the Play: the request is only noted, and the state
    // being delivered stays current.
    EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Burst"));
  };
  PlayBurstThroughItsEvents();
}

TEST_F(EventFixture, DestroyingTheObjectInAHandlerStopsTheDelivery) {
  // The object's memory is gone after the frame, so count out here.
  int calls = 0;
  reactor->onHit = [&] {
    ++calls;
    // Takes the animator away in the middle of its own delivery. From here on c.object, c.animator
    // and reactor must not be used.
    c.world->DestroyImmediate(c.object);
  };
  PlayBurstThroughItsEvents();
  EXPECT_EQ(calls, 1) << "nothing more reaches the destroyed object";
  c.Frames(5);
}

TEST_F(EventFixture, ReplacingTheControllerInAHandlerDropsTheRestOfTheStep) {
  reactor->onHit = [&] {
    auto other = std::make_shared<AnimatorController>();
    other->AddLayer("Other");
    other->AddState(0, "Elsewhere", AnimationClip::Make(1, false));
    // The events still due belong to the old controller, so Mark and the second Hit are dropped
    // along with it.
    c.animator->SetController(AssetRef<AnimatorController>(other));
  };
  PlayBurstThroughItsEvents();
  EXPECT_EQ(reactor->hits, 1);
  EXPECT_EQ(c.recorder->Joined(), "");
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Elsewhere"));
  // The new controller then runs at the normal rate: its clip is 1 s long, so normalized time
  // equals seconds and two frames add two steps.
  const float before = c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  c.Frames(2);
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime - before,
              2 * testing_support::TestWorld::kStep, 1e-5f);
}

TEST_F(EventFixture, AdvanceFromAHandlerIsRefused) {
  LogCapture log;
  reactor->onHit = [&] { c.animator->Advance(0.5f); };
  PlayBurstThroughItsEvents();
  EXPECT_EQ(reactor->hits, 2);
  EXPECT_TRUE(log.Contains("Advance called from one of the animator's own events")) << log.Dump();
  // Seven plain steps and nothing more: had the Advance calls gone through, each of the two hits
  // would have added 0.5.
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 7 * testing_support::TestWorld::kStep, 1e-5f);
}

TEST_F(EventFixture, DeactivatingTheObjectInAHandlerFinishesTheStepSafely) {
  reactor->onHit = [&] { c.object->SetActive(false); };
  PlayBurstThroughItsEvents();
  EXPECT_EQ(reactor->hits, 1) << "an inactive object's behaviours hear nothing more";
  EXPECT_EQ(c.recorder->Joined(), "");
  c.object->SetActive(true);
  c.Frames(1);
  // Activating the object again starts the controller afresh in its default state, so Burst is not
  // resumed.
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Calm"));
}

}  // namespace
}  // namespace engine::animation_test
