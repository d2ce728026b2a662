// Taps on the real scene's touch area: each press raises the tap multiplier (and
// with it the speed factor) up to its bound, the multiplier falls back by a fixed
// amount every frame whatever the frame's length, and the speedometer follows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Image.hpp"
#include "src/game/hud/gauges/Speedometre.hpp"
#include "src/framework/input/TouchArea.hpp"
#include "tests/content/stories/StoryScene.hpp"

namespace stories {
namespace {

using Taps = StoryScene;

TEST_F(Taps, PressesRaiseTheSpeedFactorAndEveryFrameTakesAFixedAmountOff) {
  Start();
  UpgradeManager& upgrades = Upgrades();
  const float speed = upgrades.GetBenefit(UpgradeType::SPEED, false);
  const float lowest = upgrades.GetMinSpeed();
  const float highest = upgrades.GetMaxSpeed();
  ASSERT_LT(lowest, highest);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), std::max(1.0f, lowest));
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(UpgradeType::SPEED, true), speed * upgrades.TapMult());

  int presses = 0;
  const auto countPresses = PLGameplay::TouchArea::Input.Add([&](PLGameplay::TouchArea::PressType type) {
    if (type == PLGameplay::TouchArea::PressType::DOWN) ++presses;
  });

  // One tap: a rise, then the frame's decay in the same frame.
  const float before = upgrades.TapMult();
  TapScreen();
  Step();
  ASSERT_EQ(presses, 1) << "the middle of the screen is the touch area";
  const float afterTap = upgrades.TapMult();
  EXPECT_GT(afterTap, before);
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(UpgradeType::SPEED, true), speed * afterTap);

  // The decay is per frame: the same step at 60 and at 30 frames per second.
  Step();
  const float decay = afterTap - upgrades.TapMult();
  EXPECT_GT(decay, 0.0f);
  const float at60 = upgrades.TapMult();
  Step(1, 1.0f / 30.0f);
  EXPECT_NEAR(at60 - upgrades.TapMult(), decay, 1e-5f);

  // Tapping every frame drives it to its upper bound, where the gauge shows full speed.
  for (int i = 0; i < 200 && upgrades.TapMult() < highest - decay * 1.5f; ++i) {
    TapScreen();
    Step();
  }
  EXPECT_NEAR(upgrades.TapMult(), highest - decay, 1e-4f) << "held at the bound, minus this frame's decay";
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(UpgradeType::SPEED, true), speed * upgrades.TapMult());
  engine::SceneObject& gauge = ObjectAt(Hud(), "Speedometre");
  engine::Image* bar = ObjectAt(gauge, "Bar").GetComponent<engine::Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->fillAmount(), upgrades.GetNormalisedTapMult(), 1e-6f);
  EXPECT_GT(bar->fillAmount(), 0.75f);

  // Left alone it falls back to its lower bound, a fixed step per frame.
  const float top = upgrades.TapMult();
  const int frames = static_cast<int>((top - lowest) / decay) / 2;
  Step(frames);
  EXPECT_NEAR(upgrades.TapMult(), top - decay * static_cast<float>(frames), 1e-3f);
  Step(frames + 10);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), lowest);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(UpgradeType::SPEED, true), speed * lowest);

  PLGameplay::TouchArea::Input.Remove(countPresses);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace stories
