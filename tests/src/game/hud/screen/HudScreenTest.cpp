// The HUD pieces together on a canvas, driven by scripted taps through the UI event
// system: a tap on an upgrade button buys without reaching the touch area behind it;
// a tap anywhere else reaches the touch area, which hides the tap hint and pushes the
// speedometer up.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using UpgradeType = UpgradeManager::UpgradeType;

// Builds a complete HUD on a canvas, with an upgrade manager and a bank behind it, and plays
// scripted taps into it. A tap travels through the event system to whatever lies under it: an
// upgrade button spends money and raises a level, while the touch area raises the multiplier and
// hides the hint. The tests then read the labels, the dial and the hint. The economy is configured
// before the HUD is instantiated, and one frame runs so that the first values are drawn.
class HudScreenTest : public ::testing::Test {
 protected:
  HudScreenTest() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    engine::Screen::SetSize(1080, 1920);

    // Speed: 20 + 10 L², benefit 1 + 0.25 L; each press adds 0.25 to the multiplier, no decay.
    upgrades = engine::SceneObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    UpgradeManager::TrackSettings speed;
    // At level 1 the cost is 20 + 10 * 1 = 30 and the benefit 1 + 0.25 = 1.25; at level 2 they are
    // 20 + 10 * 4 = 60 and 1.5.
    speed.cost = {20, 10};
    speed.benefit = {1, 0.25f};
    upgrades->SetTrackSettings(UpgradeType::SPEED, speed);
    upgrades->SetTapTuning(0.25f, 0.0f, 1.0f, 3.0f, 10.0f);
    upgrades->SetLevels(99, 1);
    bank = PLGameplay::SimpleBank::Instance();
    bank->OverrideMoney(100);

    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*canvas);
    canvas->AddComponent<engine::Canvas>();
    // The reference resolution equals the screen size set above, so canvas units and tap
    // coordinates match one to one.
    canvas->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    hud = engine::Instantiate(engine::Resources::Load("Prefabs/Hud"), canvas);
    world.Step();
  }
  ~HudScreenTest() override { engine::Resources::Clear(); }

  std::string Text(const char* path) const { return hud->Find(path)->GetComponent<engine::Text>()->text(); }
  float Speed() const { return hud->Find("Speedometre/Bar")->GetComponent<engine::Image>()->fillAmount(); }
  bool HintShown() const { return hud->Find("Hint/TapHint")->activeSelf(); }
  void Tap(float x, float y) {
    input.Tap(x, y);
    // Gives the event system frames in which to deliver the tap before the test looks at the
    // result.
    world.Step(2);
  }

  testing_support::TestWorld world;
  // Declared after the world because its initialiser uses it; members are initialised in the order
  // of declaration.
  engine::ScriptedInput& input = engine::ScriptedInput::Install(world.world());
  // Capturing begins before the constructor's body, so errors logged while the HUD is built are
  // counted too.
  engine::LogCapture log;
  UpgradeManager* upgrades = nullptr;
  PLGameplay::SimpleBank* bank = nullptr;
  engine::SceneObject* hud = nullptr;
};

TEST_F(HudScreenTest, ScreenStartsFromTheCurrentEconomy) {
  EXPECT_EQ(Text("Speed/Cost"), "$30");
  EXPECT_EQ(Text("Speed/Level"), "x1.25");
  EXPECT_TRUE(hud->Find("Speed/FTUE")->activeSelf());
  EXPECT_EQ(Text("Bank"), "$100");
  EXPECT_EQ(Text("Speedometre/Min"), "1");
  EXPECT_EQ(Text("Speedometre/Max"), "3");
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(HudScreenTest, TapOnAnUpgradeButtonBuysWithoutReachingTheTouchArea) {
  // Pays 30 out of 100 and leaves 70. The button's own hint disappears although 70 would still pay
  // for the next level at 60.
  Tap(250, 175);
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::SPEED), 2);
  EXPECT_EQ(bank->Money(), 70);
  EXPECT_EQ(Text("Bank"), "$70");
  EXPECT_EQ(Text("Speed/Cost"), "$60");
  EXPECT_EQ(Text("Speed/Level"), "x1.5");
  EXPECT_FALSE(hud->Find("Speed/FTUE")->activeSelf());
  EXPECT_EQ(upgrades->TapMult(), 1.0f) << "the button took the press";
  EXPECT_TRUE(HintShown());
}

TEST_F(HudScreenTest, TapBesideTheButtonsHidesTheHintAndRaisesTheSpeedometer) {
  // The dial shows (1.25 - 1) / (3 - 1) = 0.125 after one tap and 0.25 after the second.
  Tap(540, 1000);
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::SPEED), 1);
  EXPECT_FALSE(HintShown());
  EXPECT_FLOAT_EQ(Speed(), 0.125f) << "1.25 between 1 and 3";
  Tap(540, 1000);
  EXPECT_FLOAT_EQ(Speed(), 0.25f);
  // The second tap restarted the pause and has already used two frames, so 6.9 s more is still
  // just under seven.
  world.StepSeconds(6.9f);
  EXPECT_FALSE(HintShown());
  world.StepSeconds(0.2f);
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
