// Fixed game steps under displays of any rate: how many steps a drawn frame owes,
// the cap that slows the game down after a stall, and one draw per drawn frame.
#include "engine/draw/FixedSteps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/draw/SceneFixture.hpp"

namespace {

using engine::StepClock;
constexpr double kStep = 1.0 / 60.0;

struct DisplayCase {
  const char* name;
  std::vector<double> frameMs;  // time since the previous drawn frame
  std::vector<int> steps;       // steps each frame runs
};

TEST(StepClockTest, DrawnFramesPayTheirTimeInWholeSteps) {
  const DisplayCase cases[] = {
      {"60 Hz", {16.667, 16.667, 16.667}, {1, 1, 1}},
      {"30 Hz", {33.333, 33.333, 33.333}, {2, 2, 2}},
      {"120 Hz", {8.333, 8.333, 8.333, 8.333}, {0, 1, 0, 1}},
      // 144 Hz: five steps in twelve frames, as unevenly as the two rates fall.
      {"144 Hz", std::vector<double>(12, 1000.0 / 144), {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
      // Browser timestamps at 120 Hz, rounded to a tenth of a millisecond.
      {"120 Hz rounded", {8.3, 8.4, 8.3, 8.3, 8.4, 8.3}, {0, 1, 0, 1, 0, 1}},
      // A stall of a second runs at most four steps and forgets the rest.
      {"stall", {1000, 16.667, 16.667}, {4, 1, 1}},
      {"clock going back or broken", {-5, NAN, INFINITY, 16.667}, {0, 0, 0, 1}},
  };
  for (const DisplayCase& c : cases) {
    StepClock clock;
    for (std::size_t i = 0; i < c.frameMs.size(); ++i)
      EXPECT_EQ(clock.Advance(c.frameMs[i] / 1000.0, kStep), c.steps[i]) << c.name << ", frame " << i;
  }
}

TEST(StepClockTest, ResetForgetsTheTimeOwed) {
  StepClock clock;
  EXPECT_EQ(clock.Advance(0.012, kStep), 0);
  clock.Reset();
  EXPECT_EQ(clock.Advance(0.012, kStep), 0) << "only the time after the reset counts";
  EXPECT_EQ(clock.Advance(0.006, kStep), 1);
}

struct FixedStepsTest : draw_tests::SceneFixture {};

TEST_F(FixedStepsTest, EachDrawnFrameDrawsOnceAfterItsSteps) {
  MakeCamera();
  Attach();
  engine::FixedSteps steps(tw.world());
  // 30 Hz: two steps, one draw.
  EXPECT_EQ(steps.Frame(1.0 / 30), 2);
  EXPECT_EQ(device.frames, 1);
  EXPECT_EQ(tw->clock().frameCount, 2u);
  EXPECT_FLOAT_EQ(tw->clock().deltaTime, 1.0f / 60) << "every step is one target-rate step";
  // A 144 Hz frame owes no step yet, and still draws.
  EXPECT_EQ(steps.Frame(1.0 / 144), 0);
  EXPECT_EQ(device.frames, 2);
  EXPECT_EQ(tw->clock().frameCount, 2u);

  tw->SetTargetFrameRate(30);
  EXPECT_NEAR(steps.StepSeconds(), 1.0 / 30, 1e-12) << "the step follows the target frame rate";
}

TEST_F(FixedStepsTest, WithoutItEveryStepDrawsAgain) {
  MakeCamera();
  Attach();
  { engine::FixedSteps steps(tw.world()); }
  tw.Step(2);
  EXPECT_EQ(device.frames, 2);
}

}  // namespace
