// Timed routines against a fixed 1/60 s step.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitUntil;

// Its routines note the frame of each step in marks, so a test reads timing as a list of frame
// numbers.
class Waiter : public engine::Behaviour {
  ENGINE_OBJECT(Waiter, engine::Behaviour)
 public:
  std::vector<uint64_t> marks;  // frame numbers at which a step completed
  bool flag = false;

  // The first mark is made within StartRoutine, the second on waking, so a finished wait leaves
  // two marks.
  Routine Seconds(float s) {
    Mark();
    co_await WaitForSeconds{s};
    Mark();
  }
  // Marks only after each wait, so n frames give n marks and the start gives none.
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
  // The inner routine makes its own two marks in the same list, and this one adds a third after it
  // ends.
  Routine Outer() {
    co_await StartRoutine(Seconds(0.1f));
    Mark();
  }
  void Mark() { marks.push_back(engine::World::Current()->clock().frameCount); }
};
ENGINE_REGISTER(Waiter, "Tests.Waiter")

// Runs a function in every Update.
class FrameHook : public engine::Behaviour {
  ENGINE_OBJECT(FrameHook, engine::Behaviour)
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};
ENGINE_REGISTER(FrameHook, "Tests.FrameHook")

struct RoutineFixture : ::testing::Test {
  testing_support::TestWorld tw;
  // Members are initialised in order, so the world must stay declared above the waiter it creates.
  Waiter* waiter = tw->CreateObject("W")->AddComponent<Waiter>();
};

TEST_F(RoutineFixture, StartRunsToTheFirstWaitAtOnce) {
  waiter->StartRoutine(waiter->Seconds(1.0f));
  // No step has been taken, so the mark carries frame 0.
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
  // At half speed each step adds 1/120 s of game time: 59 steps give about 0.492 s, and the 60th
  // completes 0.5 s.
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
  // Set between frames 3 and 4, so the check in frame 4 is the first to see it.
  waiter->flag = true;
  tw.Step(1);
  EXPECT_EQ(waiter->marks, (std::vector<uint64_t>{4}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineWaitsForItsEnd) {
  waiter->StartRoutine(waiter->Outer());
  tw.Step(10);
  // The inner routine starts in frame 0 and ends in frame 6; the outer one goes on a frame later,
  // in 7.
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
  // The wait lasts 6 frames, so after two the routine is stopped while asleep.
  tw.Step(2);
  GetParam().stop(tw, *waiter, handle);
  // Read before stepping: destruction waits for the end of a frame, so the waiter can still be
  // read here in every case.
  const std::size_t marksAtStop = waiter->marks.size();
  engine::Ref<Waiter> alive(waiter);
  tw.Step(20);
  // A destroyed waiter cannot be asked; a resumed routine would touch freed memory,
  // which the sanitizer build reports.
  if (alive) {
    EXPECT_EQ(waiter->marks.size(), marksAtStop) << GetParam().name;
  }
  EXPECT_EQ(marksAtStop, 1u);
  // The stopped routine must also leave the scheduler, not merely stay asleep in it.
  EXPECT_EQ(tw->routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineStops,
    ::testing::Values(
        StopCase{"by handle", [](auto&, Waiter& w, auto h) { w.StopRoutine(h); }},
        StopCase{"all of the behaviour", [](auto&, Waiter& w, auto) { w.StopAllRoutines(); }},
        StopCase{"object deactivated", [](auto&, Waiter& w, auto) { w.sceneObject()->SetActive(false); }},
        StopCase{"object destroyed", [](auto& tw, Waiter& w, auto) { tw->Destroy(w.sceneObject()); }}));

// Unlike deactivating the object, switching off the behaviour lets the wait run out: 6 steps make
// 0.1 s and the second mark appears.
TEST_F(RoutineFixture, DisablingTheBehaviourKeepsItsRoutines) {
  waiter->StartRoutine(waiter->Seconds(0.1f));
  waiter->SetEnabled(false);
  tw.Step(6);
  EXPECT_EQ(waiter->marks.size(), 2u);
}

TEST_F(RoutineFixture, RoutinesDoNotStartOnInactiveObjects) {
  waiter->sceneObject()->SetActive(false);
  auto handle = waiter->StartRoutine(waiter->Seconds(0.1f));
  // Calling Seconds only creates the routine; its body is run by StartRoutine. A refused start
  // gives a null handle and leaves not even the first mark.
  EXPECT_TRUE(handle.IsNull());
  EXPECT_TRUE(waiter->marks.empty());
}

// Many routines sleeping for random times, a few waiting frame by frame, some started
// in the middle of frames and some stopped by others in the same pass: each frame must
// resume exactly the routines a plain scan of every routine would, in start order.
class Sleeper : public engine::Behaviour {
  ENGINE_OBJECT(Sleeper, engine::Behaviour)
 public:
  struct Plan {
    std::vector<float> waits;  // seconds; a negative entry waits for the next frame
    int stops = -1;            // index of a routine this one stops at its first wake, if any
  };
  // The three pointers refer to the test's own vectors and must be set before a routine starts.
  std::vector<Plan>* plans = nullptr;
  std::vector<engine::RoutineHandle>* handles = nullptr;
  std::vector<std::pair<uint64_t, int>>* log = nullptr;  // (frame, routine) per wake

  Routine Run(int index) {
    // This reference is held across the waits, so the plans must not be resized while routines
    // run.
    const Plan& plan = (*plans)[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < plan.waits.size(); ++k) {
      if (plan.waits[k] < 0)
        co_await NextFrame{};
      else
        co_await WaitForSeconds{plan.waits[k]};
      log->push_back({engine::World::Current()->clock().frameCount, index});
      // The handle is looked up at the moment of the stop. A target that has not started yet still
      // has its default handle, so it starts later as planned.
      if (k == 0 && plan.stops >= 0) StopRoutine((*handles)[static_cast<std::size_t>(plan.stops)]);
    }
  }
};
ENGINE_REGISTER(Sleeper, "Tests.Sleeper")

TEST(TimerQueue, WakesWhatAScanOfEveryRoutineWouldInStartOrder) {
  // A fixed seed gives the same plans on every run.
  std::mt19937 random(5);
  constexpr int kRoutines = 300;
  std::vector<Sleeper::Plan> plans(kRoutines);
  std::vector<uint64_t> startFrame(kRoutines);
  for (int i = 0; i < kRoutines; ++i) {
    Sleeper::Plan& plan = plans[static_cast<std::size_t>(i)];
    const int waits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < waits; ++k) {
      // Tenths of a second give many routines the same wake time; some wait no time at all.
      const int pick = static_cast<int>(random() % 12);
      // Pick 0 waits for the next frame, 1 waits 0.0 s and 11 waits 1.0 s.
      plan.waits.push_back(pick == 0 ? -1.0f : static_cast<float>(pick - 1) / 10.0f);
    }
    if (random() % 8 == 0) plan.stops = static_cast<int>(random() % kRoutines);
    startFrame[static_cast<std::size_t>(i)] = random() % 30;
  }

  // The reference: every routine looked at each frame, in start order, as a scan would.
  struct Model {
    // Index of the wait the routine is in, which is also the number of wakes so far.
    std::size_t next = 0;
    double resumeAt = 0;
    uint64_t suspendedIn = 0;
    bool nextFrame = false;
    bool running = false;
  };
  std::vector<Model> models(kRoutines);
  std::vector<std::pair<uint64_t, int>> expected;
  const float dt = testing_support::TestWorld::kStep;
  // Puts a routine into its next wait, or ends it when its plan has none left.
  auto suspend = [&](int i, double time, uint64_t frame) {
    Model& m = models[static_cast<std::size_t>(i)];
    const auto& waits = plans[static_cast<std::size_t>(i)].waits;
    if (m.next >= waits.size()) {
      m.running = false;
      return;
    }
    m.nextFrame = waits[m.next] < 0;
    // The small allowance absorbs rounding in the summed steps, which could otherwise push a wake
    // one frame later. For a next-frame wait the value is not used.
    m.resumeAt = time + static_cast<double>(waits[m.next]) - 1e-6;
    m.suspendedIn = frame;
  };
  std::vector<int> order;  // start order
  double time = 0;
  for (uint64_t frame = 1; frame <= 150; ++frame) {
    time += static_cast<double>(dt);
    // Starts happen during the frame's updates, before the routines resume.
    for (int i = 0; i < kRoutines; ++i)
      if (startFrame[static_cast<std::size_t>(i)] + 1 == frame) {
        models[static_cast<std::size_t>(i)].running = true;
        order.push_back(i);
        suspend(i, time, frame);
      }
    for (int i : order) {
      Model& m = models[static_cast<std::size_t>(i)];
      // A routine never wakes in the frame it was suspended in, so even a zero wait takes a frame:
      // started in frame 1, it wakes in frame 2.
      if (!m.running || frame <= m.suspendedIn || (!m.nextFrame && time < m.resumeAt)) continue;
      expected.push_back({frame, i});
      const bool first = m.next == 0;
      ++m.next;
      suspend(i, time, frame);
      const int stops = plans[static_cast<std::size_t>(i)].stops;
      // The stop acts at once within the pass: a target later in the order misses this frame's
      // wake, while an earlier one has already had it. A target not yet started is set running
      // again at its start frame.
      if (first && stops >= 0) models[static_cast<std::size_t>(stops)].running = false;
    }
  }

  testing_support::TestWorld tw;
  std::vector<engine::RoutineHandle> handles(kRoutines);
  std::vector<std::pair<uint64_t, int>> log;
  auto* sleeper = tw->CreateObject("S")->AddComponent<Sleeper>();
  sleeper->plans = &plans;
  sleeper->handles = &handles;
  sleeper->log = &log;
  auto* starter = tw->CreateObject("Starter")->AddComponent<FrameHook>();
  // Starting from an Update puts the starts before the same frame's wakes, as in the model, and
  // going by index gives the same start order.
  starter->onUpdate = [&] {
    const uint64_t frame = tw->clock().frameCount;
    for (int i = 0; i < kRoutines; ++i)
      if (startFrame[static_cast<std::size_t>(i)] + 1 == frame)
        handles[static_cast<std::size_t>(i)] = sleeper->StartRoutine(sleeper->Run(i));
  };
  // As many frames as the model ran. A plan can outlast them, since four waits of 1 s take 240
  // frames, but both sides are cut off at the same point.
  tw.Step(150);
  EXPECT_EQ(log, expected);
  // Guards against a schedule with so few wakes that the comparison would prove little.
  EXPECT_GT(expected.size(), 500u);
}

}  // namespace
