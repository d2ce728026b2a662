// A playing animator allocates nothing per step once it runs: plays, transitions,
// events, layer blending and the pose write all reuse what was set up.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/allocation/AllocationCounter.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {

using testing_support::AllocationCounter;

class Ticker : public Behaviour {
  ENGINE_OBJECT(Ticker, Behaviour)
 public:
  void Tick(int32_t n) { ticks += n; }
  void Reflect(ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Method("Tick", &Ticker::Tick);
  }
  int ticks = 0;
};
ENGINE_REGISTER(Ticker, "Tests.Animation.Ticker")

namespace {

TEST(AnimatorAllocation, SteadyPlayingAllocatesNothing) {
  auto walk = MoveClip(0.5f, true, "Arm", {0, 0, 0}, {0, 1, 0});
  walk->AddTrack("Arm/Hand", "localRotation", {{0, {0, 0, 0, 1}}, {0.5f, {0, 0.7071f, 0, 0.7071f}}});
  walk->AddEvent(0.25f, "Tick", 1);
  walk->AddEvent(0.1f, "Tick", 1);
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base Layer");
  c->AddState(0, "Walk", walk);
  c->AddLayer("Face", 0.5f);
  c->AddState(1, "Open", MoveClip(0.2f, false, "Arm", {1, 0, 0}, {2, 0, 0}));
  c->AddState(1, "Shut", AnimationClip::Make(0.3f, false));
  c->AddTransition(1, "Open", "Shut");
  c->AddTransition(1, "Shut", "Open");
  Character ch(c);
  auto* ticker = ch.object->AddComponent<Ticker>();
  ch.Frames(10);

  long allocations = 0;
  {
    AllocationCounter counter;
    for (int frame = 0; frame < 600; ++frame) {
    // The way a character asks for its walk every frame.
      ch.animator->Play("Walk", 0);
      if (frame % 97 == 0) ch.animator->Play("Walk", 0, 0.5f);
      ch.animator->Advance(testing_support::TestWorld::kStep);
      (void)ch.animator->GetCurrentAnimatorStateInfo(1);
    }
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(ticker->ticks, 30);
}

TEST(AnimatorAllocation, TheCounterSeesAllocations) {
  AllocationCounter counter;
  auto made = std::make_unique<int>(3);
  EXPECT_EQ(counter.count(), 1);
}

}  // namespace
}  // namespace engine::animation_test
