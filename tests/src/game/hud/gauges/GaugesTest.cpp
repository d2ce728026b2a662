// The speedometer redrawn every frame from the tap multiplier (fill, needle, gauge
// look and its threshold, bound labels) and the bank display following every
// balance broadcast.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/format/Culture.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hud/gauges/BalancePop.hpp"
#include "src/game/hud/gauges/BankDisplay.hpp"
#include "src/game/hud/gauges/Speedometre.hpp"
#include "src/framework/input/TouchArea.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::SimpleBank;

// Builds gauge and bank prefabs from the test data, drives the upgrade manager, the touch area or
// the bank, and reads the result back from the scene. Presses raise the manager's multiplier, and
// the next frame draws it into the dial's fill, needle and gauge look, so the dial tests step the
// world before they check. The bank display writes its text when a balance is broadcast, so its
// tests mostly check without a step. The manager or the balance is set up before the prefab is
// instantiated. The base fixture resets the stored settings and supplies the content root for both
// groups.
class GaugesTest : public ::testing::Test {
 protected:
  // The settings store is a shared instance, so levels or balances saved by an earlier test would
  // otherwise leak in. The world is a member and therefore already exists when this body runs.
  GaugesTest() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  ~GaugesTest() override { engine::Resources::Clear(); }

  // Without a child name the text is read from the root itself, which suits the bank display; the
  // dial tests name a label below the root. The named child and its text component must exist, as
  // neither is checked.
  std::string Text(engine::SceneObject* root, const char* child = nullptr) const {
    engine::SceneObject* holder = child ? root->Find(child) : root;
    return holder->GetComponent<engine::Text>()->text();
  }

  testing_support::TestWorld world;
};

class SpeedometreTest : public GaugesTest {
 protected:
  // Presses add 0.125 and nothing decays, so the multiplier stands where the presses put it.
  UpgradeManager& Upgrades(float minTapMult = 0.5f, float maxTapMult = 3.0f, float decreasePerFrame = 0.0f) {
    // With the default bounds the starting multiplier of 1.0 normalises to (1.0 - 0.5) / (3.0 -
    // 0.5) = 0.2, the value several tests expect before any press.
    auto* manager = engine::SceneObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    manager->SetTapTuning(0.125f, decreasePerFrame, minTapMult, maxTapMult, 10.0f);
    return *manager;
  }
  // Presses on the touch area; the releases change nothing.
  static void Press(int times) {
    // Each DOWN adds one step of 0.125, so 16 presses take 1.0 to 1.0 + 16 * 0.125 = 3.0, the
    // default upper bound. Zero presses send nothing, which the gauge test uses for its first
    // case.
    for (int i = 0; i < times; ++i) {
      PLGameplay::TouchArea::SendInputEvent(PLGameplay::TouchArea::PressType::DOWN);
      PLGameplay::TouchArea::SendInputEvent(PLGameplay::TouchArea::PressType::UP);
    }
  }
  engine::SceneObject* Speedometer() {
    // The clone is kept in the fixture because the fill, needle and gauge helpers look up their
    // parts through it; this has to be called before them.
    dial = engine::Instantiate(engine::Resources::Load("Prefabs/Speedometre"));
    return dial;
  }
  float Fill() const { return dial->Find("Bar")->GetComponent<engine::Image>()->fillAmount(); }
  engine::AnimatorStateInfo Needle() const {
    return dial->Find("Needle")->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0);
  }
  engine::AnimatorStateInfo Gauge() const {
    return dial->Find("Gauge")->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0);
  }
  // The angle between two rotations has no sign, so a test compares it with a small upper limit
  // instead of with zero.
  float NeedleAngleTo(float zDegrees) const {
    return engine::Quat::Angle(dial->Find("Needle")->transform()->localRotation(), engine::Quat::Euler(0, 0, zDegrees));
  }

  engine::SceneObject* dial = nullptr;
};

TEST_F(SpeedometreTest, BoundLabelsAreWrittenOnceInTheGeneralFormat) {
  UpgradeManager& upgrades = Upgrades(0.5f, 3.0f);
  Speedometer();
  world.Step();
  EXPECT_EQ(Text(dial, "Min"), "0.5");
  EXPECT_EQ(Text(dial, "Max"), "3");
  // Moves both bounds after the labels were written. The Min label must keep 0.5 although the
  // manager now works with 1.
  upgrades.SetTapTuning(0.125f, 0.0f, 1.0f, 2.5f, 10.0f);
  world.Step(3);
  EXPECT_EQ(Text(dial, "Min"), "0.5") << "not updated after the first frame";
}

TEST_F(SpeedometreTest, BoundLabelsUseTheDeviceDecimalSeparator) {
  // Set before the first frame, since the labels are written then and not refreshed. A whole
  // number shows no separator, so only the 2.5 label can reveal the culture.
  PLCore::Format::SetCurrentCulture(PLCore::Format::Culture::German());
  Upgrades(1.0f, 2.5f);
  Speedometer();
  world.Step();
  EXPECT_EQ(Text(dial, "Min"), "1");
  EXPECT_EQ(Text(dial, "Max"), "2,5");
}

TEST_F(SpeedometreTest, FillAndNeedleFollowTheNormalisedMultiplierEveryFrame) {
  Upgrades();
  Speedometer();
  world.Step();
  EXPECT_FLOAT_EQ(Fill(), 0.2f) << "1.0 between 0.5 and 3";
  EXPECT_TRUE(Needle().IsName("ArrowLefttoRight"));
  EXPECT_FLOAT_EQ(Needle().normalizedTime, 0.2f);

  // 16 presses of 0.125 on top of 1.0 give 3.0, which normalises to exactly 1.
  Press(16);  // at the upper bound, 3
  world.Step();
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_FLOAT_EQ(Needle().normalizedTime, 1.0f);
  EXPECT_LT(NeedleAngleTo(-90.0f), 0.01f) << "the needle stands at the end of its animation";
  world.Step(30);
  EXPECT_FLOAT_EQ(Needle().normalizedTime, 1.0f) << "placed again each frame, not playing on";
}

TEST_F(SpeedometreTest, MinimumPutsTheNeedleAtTheStartOfItsAnimation) {
  // With the lower bound equal to the starting multiplier the normalised value is 0 without any
  // press. The needle then stands at +90 degrees, the opposite end from the -90 degrees of the
  // maximum.
  Upgrades(1.0f, 3.0f);
  Speedometer();
  world.Step();
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_FLOAT_EQ(Needle().normalizedTime, 0.0f);
  EXPECT_LT(NeedleAngleTo(90.0f), 0.01f);
}

TEST_F(SpeedometreTest, DecayIsRedrawnFrameByFrame) {
  Upgrades(0.5f, 3.0f, 0.05f);
  // Pressed before any frame has run, so the decay starts from the upper bound.
  Press(16);
  Speedometer();
  world.Step();
  const float first = Fill();
  world.Step();
  // One frame takes 0.05 off the multiplier, and over a range of 2.5 that is 0.02 of the fill.
  EXPECT_NEAR(first - Fill(), 0.05f / 2.5f, 1e-5f);
  // The whole range of 2.5 lasts 50 frames at 0.05 each, so 60 more frames go past its end and the
  // fill has to stop at 0.
  world.Step(60);
  EXPECT_EQ(Fill(), 0.0f) << "decayed down to the lower bound";
}

TEST_F(SpeedometreTest, GaugeShowsFullSpeedOnlyAboveThreeQuarters) {
  struct Case {
    int presses;
    float normalised;
    const char* look;
  };
  // From 1.0 in steps of 0.125 between 0.5 and 3: 11 presses give exactly 0.75.
  UpgradeManager& upgrades = Upgrades();
  Speedometer();
  int pressed = 0;
  // The press counts are running totals, so the cases must stay in ascending order. 11 presses
  // give 2.375, and (2.375 - 0.5) / 2.5 = 0.75 still counts as low; 12 give 2.5, or 0.8, which is
  // the first full-speed case.
  for (const Case& c : {Case{0, 0.2f, "LowSpeed"}, Case{11, 0.75f, "LowSpeed"}, Case{12, 0.8f, "FullSpeed"},
                        Case{16, 1.0f, "FullSpeed"}}) {
    // Only the difference is sent, because nothing decays and the earlier presses still count.
    Press(c.presses - pressed);
    pressed = c.presses;
    // Compared exactly and with ASSERT: the looks around the threshold mean nothing if the
    // multiplier is not precisely where the case puts it.
    ASSERT_EQ(upgrades.GetNormalisedTapMult(), c.normalised);
    world.Step(3);
    EXPECT_TRUE(Gauge().IsName(c.look)) << c.presses << " presses";
    EXPECT_EQ(dial->Find("Gauge")->GetComponent<PLCore::UI::UIAnimator>()->GetCurrentAnim(), c.look);
  }
}

TEST_F(SpeedometreTest, GaugeStateRestartsEveryFrame) {
  Upgrades();
  Press(16);
  Speedometer();
  world.Step(30);
  EXPECT_TRUE(Gauge().IsName("FullSpeed"));
  // A state that kept playing would have moved on during the 30 frames, so a time of exactly 0
  // proves the restart.
  EXPECT_EQ(Gauge().normalizedTime, 0.0f) << "played again from its start in every frame";
}

class BankDisplayTest : public GaugesTest {
 protected:
  SimpleBank& Bank(int64_t money) {
    SimpleBank& bank = *SimpleBank::Instance();
    // Forces the balance on the shared bank, so a test does not depend on what it held before.
    // Calling this before the display exists lets the display pick the amount up on creation.
    bank.OverrideMoney(money);
    return bank;
  }
  engine::SceneObject* Display(const char* path = "Prefabs/BankDisplay") {
    return engine::Instantiate(engine::Resources::Load(path));
  }
};

TEST_F(BankDisplayTest, ShowsThePrefixAndTheBalanceFromCreationOn) {
  Bank(1234567);
  engine::SceneObject* display = Display();
  EXPECT_EQ(Text(display), "$1234567") << "no group separators, before any frame";
  EXPECT_EQ(Text(Display("Prefabs/BankDisplayPlain")), "1234567") << "an unset prefix counts as empty";
}

TEST_F(BankDisplayTest, EveryChangeIsShownInTheSameFrame) {
  SimpleBank& bank = Bank(20);
  engine::SceneObject* display = Display();
  // A negative amount may take the balance below zero: 20 - 50 = -30, with the sign shown after
  // the prefix.
  bank.AddMoney(-50);
  EXPECT_EQ(Text(display), "$-30");
  bank.AddMoney(1);
  EXPECT_EQ(Text(display), "$-29");
  // A refused purchase leaves the balance, and so the text, as it was.
  EXPECT_FALSE(bank.Purchase(100));
  EXPECT_EQ(Text(display), "$-29");
}

TEST_F(BankDisplayTest, ShowsTheBroadcastValueNotANewReadOfTheBank) {
  Bank(10);
  engine::SceneObject* display = Display();
  // Sends the event without touching the bank. A display that asked the bank again would show 10
  // instead of 77.
  SimpleBank::SendMoneyValueChanged(77);
  EXPECT_EQ(Text(display), "$77");
  EXPECT_EQ(SimpleBank::Instance()->Money(), 10);
}

TEST_F(BankDisplayTest, DestroyedDisplayStopsListening) {
  SimpleBank& bank = Bank(10);
  engine::SceneObject* display = Display();
  // Compared with a count taken beforehand, so other listeners on the same event do not disturb
  // the check.
  const std::size_t withDisplay = SimpleBank::MoneyValueChanged.ListenerCount();
  world->Destroy(display);
  world.Step();
  EXPECT_EQ(SimpleBank::MoneyValueChanged.ListenerCount(), withDisplay - 1);
  // Broadcasts once more after the destruction, which would reach the display if its listener were
  // still registered.
  bank.AddMoney(5);
  EXPECT_EQ(bank.Money(), 15);
}

// The balance swells when money arrives and settles back to its size; spending does not pop.
TEST_F(BankDisplayTest, ArrivingMoneyPopsTheBalanceAndItSettlesBack) {
  SimpleBank& bank = Bank(100);
  engine::SceneObject* balance = Display("Prefabs/BalancePop");
  engine::SceneObject* money = balance->Find("Money");
  auto scaleNow = [&] { return money->transform()->localScale().x; };
  world.Step();

  bank.AddMoney(-20);
  world.Step(5);
  EXPECT_EQ(scaleNow(), 1.0f) << "spending does not pop";

  bank.AddMoney(30);
  // The scale is sampled after each of 12 frames, 0.2 s in all, because the exact frame of the
  // peak is not fixed. It has to land above 1.15 without passing 1.2.
  float peak = 1.0f;
  for (int frame = 0; frame < 12; ++frame) {
    world.Step();
    peak = std::max(peak, scaleNow());
  }
  EXPECT_GT(peak, 1.15f);
  EXPECT_LE(peak, 1.2f);
  // 24 frames after the money arrived, or 0.4 s, the 0.3 s pop is over and the scale must be
  // exactly 1 again.
  world.Step(12);
  EXPECT_EQ(scaleNow(), 1.0f) << "back to its size after 0.3 s";

  // Money arriving while it settles picks the swell up at the same size, with no jump.
  bank.AddMoney(1);
  // 13 frames are about 0.22 s, inside the 0.3 s pop, so the balance is still swollen when the
  // next money arrives.
  world.Step(13);
  const float settling = scaleNow();
  bank.AddMoney(1);
  world.Step();
  EXPECT_NEAR(scaleNow(), settling, 0.05f);
  EXPECT_GT(scaleNow(), 1.0f);
}

}  // namespace
