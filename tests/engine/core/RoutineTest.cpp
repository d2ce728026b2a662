// Timed routines against a fixed 1/60 s step.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitUntil;

class Waiter : public engine::Behaviour {
  ENGINE_OBJECT(Waiter, engine::Behaviour)
 public:
  std::vector<uint64_t> marks;  // frame numbers at which a step completed
  bool flag = false;

  Routine Seconds(float s) {
    Mark();
    co_await WaitForSeconds{s};
    Mark();
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      Mark();
    }
  }
  Routine UntilFlag() {
    co_await WaitUntil{[this] { return flag; }};
    Mark();
  }
  Routine Outer() {
    co_await StartRoutine(Seconds(0.1f));
    Mark();
  }
  void Mark() { marks.push_back(engine::World::Current()->clock().frameCount); }
};
ENGINE_REGISTER(Waiter, "Tests.Waiter")

struct RoutineFixture : ::testing::Test {
  testing_support::TestWorld tw;
  Waiter* waiter = tw->CreateObject("W")->AddComponent<Waiter>();
};

TEST_F(RoutineFixture, StartRunsToTheFirstWaitAtOnce) {
  waiter->StartRoutine(waiter->Seconds(1.0f));
  EXPECT_EQ(waiter->marks, (std::vector<uint64_t>{0}));
}

struct SecondsCase {
  float seconds;
  uint64_t resumeFrame;  // frame in which the wait ends, started before frame 1
};

class WaitForSecondsTiming : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(WaitForSecondsTiming, ResumesInTheFirstFrameAtOrPastTheTime) {
  testing_support::TestWorld tw;
  auto* waiter = tw->CreateObject("W")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->Seconds(GetParam().seconds));
  tw.Step(200);
  ASSERT_EQ(waiter->marks.size(), 2u);
  EXPECT_EQ(waiter->marks[1], GetParam().resumeFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, WaitForSecondsTiming,
                         ::testing::Values(SecondsCase{0.0f, 1}, SecondsCase{1.0f / 60.0f, 1}, SecondsCase{0.1f, 6},
                                           SecondsCase{0.3f, 18}, SecondsCase{0.5f, 30}, SecondsCase{1.0f, 60},
                                           SecondsCase{0.31f, 19}));

TEST_F(RoutineFixture, ScaledTimeSlowsWaits) {
  tw->SetTimeScale(0.5f);
  waiter->StartRoutine(waiter->Seconds(0.5f));
  tw.Step(59);
  EXPECT_EQ(waiter->marks.size(), 1u);
  tw.Step(1);
  EXPECT_EQ(waiter->marks.size(), 2u);
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrame) {
  waiter->StartRoutine(waiter->Frames(3));
  tw.Step(5);
  EXPECT_EQ(waiter->marks, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(RoutineFixture, WaitUntilChecksEveryFrame) {
  waiter->StartRoutine(waiter->UntilFlag());
  tw.Step(3);
  EXPECT_TRUE(waiter->marks.empty());
  waiter->flag = true;
  tw.Step(1);
  EXPECT_EQ(waiter->marks, (std::vector<uint64_t>{4}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineWaitsForItsEnd) {
  waiter->StartRoutine(waiter->Outer());
  tw.Step(10);
  EXPECT_EQ(waiter->marks, (std::vector<uint64_t>{0, 6, 7}));
}

struct StopCase {
  const char* name;
  std::function<void(testing_support::TestWorld&, Waiter&, engine::RoutineHandle)> stop;
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, StoppedRoutinesNeverResume) {
  testing_support::TestWorld tw;
  auto* waiter = tw->CreateObject("W")->AddComponent<Waiter>();
  auto handle = waiter->StartRoutine(waiter->Seconds(0.1f));
  tw.Step(2);
  GetParam().stop(tw, *waiter, handle);
  const std::size_t marksAtStop = waiter->marks.size();
  engine::Ref<Waiter> alive(waiter);
  tw.Step(20);
  // A destroyed waiter cannot be asked; a resumed routine would touch freed memory,
  // which the sanitizer build reports.
  if (alive) {
    EXPECT_EQ(waiter->marks.size(), marksAtStop) << GetParam().name;
  }
  EXPECT_EQ(marksAtStop, 1u);
  EXPECT_EQ(tw->routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineStops,
    ::testing::Values(
        StopCase{"by handle", [](auto&, Waiter& w, auto h) { w.StopRoutine(h); }},
        StopCase{"all of the behaviour", [](auto&, Waiter& w, auto) { w.StopAllRoutines(); }},
        StopCase{"object deactivated", [](auto&, Waiter& w, auto) { w.sceneObject()->SetActive(false); }},
        StopCase{"object destroyed", [](auto& tw, Waiter& w, auto) { tw->Destroy(w.sceneObject()); }}));

TEST_F(RoutineFixture, DisablingTheBehaviourKeepsItsRoutines) {
  waiter->StartRoutine(waiter->Seconds(0.1f));
  waiter->SetEnabled(false);
  tw.Step(6);
  EXPECT_EQ(waiter->marks.size(), 2u);
}

TEST_F(RoutineFixture, RoutinesDoNotStartOnInactiveObjects) {
  waiter->sceneObject()->SetActive(false);
  auto handle = waiter->StartRoutine(waiter->Seconds(0.1f));
  EXPECT_TRUE(handle.IsNull());
  EXPECT_TRUE(waiter->marks.empty());
}

}  // namespace
