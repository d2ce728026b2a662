// The tap multiplier: presses raise it (floor 1, ceiling maxTapMult), every frame
// takes a fixed amount off (floor minTapMult) whatever the frame time, and the
// speed factor is the speed benefit times the multiplier within [0, maxSpeedBenefit].
#include <gtest/gtest.h>

#include "tests/src/game/economy/UpgradeFixture.hpp"

namespace {

using upgrade_tests::Type;
using upgrade_tests::UpgradeTest;

// Exercises the tap multiplier of UpgradeManager through the same static touch event that the
// fixture's Press() sends. Presses change the multiplier at once, while decay is applied only when
// the world steps, so each test controls both by counting presses and frames. Upgrades() builds a
// manager that has already run its first frame and still stands at exactly 1; tests that need the
// untouched first frame call Manager() instead. Tuning can be replaced in the middle of a test and
// applies to later presses and frames.
class TapMultiplierTest : public UpgradeTest {
 protected:
  // Taps +0.05, decay 0.05 per frame, within [0.5, 3]; speed factor up to 3.
  UpgradeManager& Upgrades() {
    // Manager() leaves a decay of 0.05 in place, so stepping right away would start the tests at
    // 0.95 instead of 1.
    UpgradeManager& upgrades = Manager();
    // The object's frames start with the next step: run the first one with no decay.
    upgrades.SetTapTuning(0.05f, 0.0f, 0.5f, 3.0f, 3.0f);
    world.Step();
    upgrades.SetTapTuning(0.05f, 0.05f, 0.5f, 3.0f, 3.0f);
    return upgrades;
  }
};

TEST_F(TapMultiplierTest, StartsAtOneAndEachPressAddsTheIncrease) {
  UpgradeManager& upgrades = Upgrades();
  EXPECT_EQ(upgrades.TapMult(), 1.0f);
  Press(3);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 1.15f);
}

TEST_F(TapMultiplierTest, PressesStopAtTheMaximum) {
  UpgradeManager& upgrades = Upgrades();
  // 100 presses would add 5 and reach 6, so the ceiling of 3 has to hold, which is also 1 on the
  // normalised scale.
  Press(100);
  EXPECT_EQ(upgrades.TapMult(), 3.0f);
  EXPECT_EQ(upgrades.GetNormalisedTapMult(), 1.0f);
}

TEST_F(TapMultiplierTest, DecayIsPerFrameNotPerSecond) {
  UpgradeManager& upgrades = Upgrades();
  Press(10);  // 1.5
  world.Step(1, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 1.45f);
  world.Step(1, 0.5f);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 1.4f) << "a long frame takes off the same amount";
  world.Step(100);
  EXPECT_EQ(upgrades.TapMult(), 0.5f) << "the decay stops at minTapMult, below normal speed";
}

TEST_F(TapMultiplierTest, PressBelowOneLiftsTheMultiplierToOne) {
  UpgradeManager& upgrades = Upgrades();
  upgrades.SetTapTuning(0.05f, 0.1f, 0.5f, 3.0f, 3.0f);
  // Four frames at 0.1 take the multiplier from 1 to 0.6.
  world.Step(4);
  EXPECT_NEAR(upgrades.TapMult(), 0.6f, 1e-6f);
  Press(1);
  EXPECT_EQ(upgrades.TapMult(), 1.0f) << "0.65 is below a press's floor of 1";
  world.Step(1);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 0.9f);
}

TEST_F(TapMultiplierTest, MinimumAboveOneIsReachedByTheFirstFrame) {
  UpgradeManager& upgrades = Manager();
  upgrades.SetTapTuning(0.05f, 0.05f, 1.5f, 3.0f, 3.0f);
  EXPECT_EQ(upgrades.TapMult(), 1.0f);
  // The starting 1 is left alone until a frame runs; then 1 - 0.05 = 0.95 is lifted to the floor
  // of 1.5.
  world.Step();
  EXPECT_EQ(upgrades.TapMult(), 1.5f);
}

TEST_F(TapMultiplierTest, NormalisedMultiplierSpansTheBounds) {
  UpgradeManager& upgrades = Upgrades();
  EXPECT_FLOAT_EQ(upgrades.GetNormalisedTapMult(), 0.2f) << "(1 - 0.5) / (3 - 0.5)";
  world.Step(100);
  EXPECT_EQ(upgrades.GetNormalisedTapMult(), 0.0f);
  EXPECT_EQ(upgrades.GetMinSpeed(), 0.5f);
  EXPECT_EQ(upgrades.GetMaxSpeed(), 3.0f);
}

TEST_F(TapMultiplierTest, NormalisedMultiplierIsZeroWhenTheBoundsMeet) {
  UpgradeManager& upgrades = Upgrades();
  // Both bounds at 2 give a span of 0, so normalising must answer 0 rather than divide by it.
  upgrades.SetTapTuning(0.05f, 0.05f, 2.0f, 2.0f, 3.0f);
  Press(5);
  EXPECT_EQ(upgrades.GetNormalisedTapMult(), 0.0f);
}

TEST_F(TapMultiplierTest, SpeedFactorIsTheTapScaledBenefitWithinItsCap) {
  UpgradeManager& upgrades = Upgrades();
  upgrades.SetTrackSettings(Type::SPEED, Track(10, 1, 0.5f, 1.5f));  // benefit 2 at level 1
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(Type::SPEED, true), 2.0f);
  upgrades.SetTapTuning(0.5f, 0.05f, 0.5f, 3.0f, 3.0f);
  // Two presses of 0.5 bring the multiplier to 2, and 2 * 2 = 4 is cut to 3. Passing false leaves
  // out both the multiplier and the cap.
  Press(2);
  EXPECT_EQ(upgrades.TapMult(), 2.0f);
  EXPECT_EQ(upgrades.GetBenefit(Type::SPEED, true), 3.0f) << "4 is above maxSpeedBenefit";
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(Type::SPEED, false), 2.0f);
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(Type::PRICE, true), 6.5f) << "only the speed track is scaled";
}

TEST_F(TapMultiplierTest, NegativeSpeedFactorClampsToZero) {
  UpgradeManager& upgrades = Upgrades();
  // The benefit is -3 + 1 * 1 = -2, and only the tap-scaled reading is held at 0.
  upgrades.SetTrackSettings(Type::SPEED, Track(10, 1, -3, 1));
  EXPECT_EQ(upgrades.GetBenefit(Type::SPEED, true), 0.0f);
  EXPECT_EQ(upgrades.GetBenefit(Type::SPEED, false), -2.0f);
}

TEST_F(TapMultiplierTest, ReleasesChangeNothing) {
  UpgradeManager& upgrades = Upgrades();
  Press(2);
  PLGameplay::TouchArea::SendInputEvent(PLGameplay::TouchArea::PressType::UP);
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 1.1f);
}

TEST_F(TapMultiplierTest, DestroyedManagerStopsListeningToPresses) {
  UpgradeManager& upgrades = Upgrades();
  world->Destroy(upgrades.sceneObject());
  world.Step();
  EXPECT_FALSE(PLGameplay::TouchArea::Input.HasListeners());
}

TEST_F(TapMultiplierTest, NewManagerRestartsAtOne) {
  UpgradeManager& upgrades = Upgrades();
  Press(10);
  // The old manager must be gone first, because Manager() expects Instance() to return the
  // component it has just added.
  world->DestroyImmediate(upgrades.sceneObject());
  EXPECT_EQ(Manager().TapMult(), 1.0f);
}

}  // namespace
