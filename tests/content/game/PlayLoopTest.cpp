// The real game under displays of 30, 60, 120 and 144 Hz: drawn frames paid in fixed
// game steps give 60 world steps a second at each rate, and a player tapping four
// times a second for 20 s ends with the same tap multiplier at each.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Screen.hpp"
#include "engine/draw/FixedSteps.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "tests/content/game/MainScene.hpp"

namespace game_content {
namespace {

struct PlayLoopTest : MainScene {
  struct Run {
    uint64_t steps = 0;
    float tapMult = 0;
  };

  // 20 s of a display at `hz`, four taps a second on the open playfield, each
  // delivered with the first drawn frame at or after its time.
  Run Play(int hz) {
    Start();
    engine::FixedSteps steps(world());
    constexpr double kSeconds = 20, kTapEvery = 0.25;
    const int frames = static_cast<int>(std::lround(kSeconds * hz));
    double nextTap = kTapEvery;
    for (int frame = 1; frame <= frames; ++frame) {
      const double now = static_cast<double>(frame) / hz;
      if (now + 1e-9 >= nextTap) {
        input_->Tap(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
        nextTap += kTapEvery;
      }
      steps.Frame(1.0 / hz);
    }
    return {steps.steps(), UpgradeManager::Instance()->TapMult()};
  }
};

TEST_F(PlayLoopTest, EveryRefreshRateGivesTheSameGame) {
  std::map<int, Run> runs;
  for (int hz : {30, 60, 120, 144}) runs[hz] = Play(hz);
  // The multiplier decays per step, so taps a step earlier or later at another rate
  // move it by a decay step or two (0.025 each in the content), never by the tenths a
  // per-drawn-frame decay would.
  constexpr float kTwoDecaySteps = 0.05f;
  EXPECT_GT(runs[60].tapMult, 1.9f) << "four taps a second hold the multiplier near its top";
  for (const auto& [hz, run] : runs) {
    EXPECT_NEAR(static_cast<double>(run.steps), 1200.0, 1.0) << hz << " Hz";
    EXPECT_NEAR(run.tapMult, runs[60].tapMult, kTwoDecaySteps) << hz << " Hz";
  }
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace game_content
