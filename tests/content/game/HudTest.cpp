// The gameplay HUD of the real scene driven by scripted clicks at the controls'
// screen rectangles: buying each track through its button, rooms opening with
// their effect, taps raising the speed factor, and a level-up through its button.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "src/game/hud/xpbar/LevelUpPopUp.hpp"
#include "tests/content/game/MainScene.hpp"

namespace game_content {
namespace {

using Type = UpgradeManager::UpgradeType;

// Fixture for tests that click the HUD's controls and then compare what the buttons show with the
// managers behind them. Label and Shown read a button's named children, while Money, Upgrades,
// ClipOn and Sounds read the game's state. Each helper fetches its object anew, so no test depends
// on a pointer saved before a click.
class Hud : public MainScene {
 protected:
  UpgradeButton& ButtonOf(Type type) {
    for (UpgradeButton* button : world().FindObjectsOfType<UpgradeButton>())
      if (button->Type() == type) return *button;
    ADD_FAILURE() << "no button for track " << static_cast<int>(type);
    // Returns some other button after recording the failure, so the caller gets a valid reference
    // and the test can run on to its end. This needs at least one upgrade button in the scene.
    return *world().FindObjectsOfType<UpgradeButton>().front();
  }
  static std::string Label(UpgradeButton& button, const char* child) {
    return button.sceneObject()->Find(child)->GetComponent<engine::Text>()->text();
  }
  static bool Shown(UpgradeButton& button, const char* child) {
    return button.sceneObject()->Find(child)->activeSelf();
  }
  static int64_t Money() { return PLGameplay::SimpleBank::Instance()->Money(); }
  static UpgradeManager& Upgrades() { return *UpgradeManager::RegisteredInstance(); }
  static const engine::AudioClip* ClipOn(int32_t channel) {
    engine::AudioSource* source = PLCore::Bootstrap::Instance()->GetAudioManager()->GetChannelAudioSource(channel);
    // A channel without a source gives null, which then fails the comparison with the expected
    // clip instead of crashing.
    return source ? source->clip().get() : nullptr;
  }
  static const PLAudio::AudioSoundList& Sounds() {
    return *PLCore::Bootstrap::Instance()->GetAudioManager()->GetAudioSoundList();
  }
};

TEST_F(Hud, ButtonsShowPricesLevelsAndAffordabilityAtTheStart) {
  Start();
  struct Row {
    Type type;
    const char* cost;
    const char* level;
    bool greyed;
    bool hint;
  };
  // 30 to spend: the price and speed tracks are affordable, and their hints show at level 1.
  for (const Row& row : {Row{Type::HOSPITAL_SIZE, "$420", "Size: 2", true, false},
                         Row{Type::PRICE, "$17", "Level: 1", false, true},
                         Row{Type::SPEED, "$20", "x4.8", false, true}}) {
    // Names the track in each failure message, as the same four checks run for every row.
    SCOPED_TRACE(static_cast<int>(row.type));
    UpgradeButton& button = ButtonOf(row.type);
    EXPECT_EQ(Label(button, "Cost"), row.cost);
    EXPECT_EQ(Label(button, "Level"), row.level);
    EXPECT_EQ(Shown(button, "GreyedOut"), row.greyed);
    EXPECT_EQ(Shown(button, "Hint"), row.hint);
  }
}

TEST_F(Hud, BuyingThePriceTrackThroughItsButton) {
  Start();
  Click(*ButtonOf(Type::PRICE).sceneObject());
  // The checks wait two frames after the click, so that the purchase and the refreshed labels are
  // both in place.
  Step(2);
  EXPECT_EQ(Upgrades().GetLevel(Type::PRICE), 2);
  EXPECT_EQ(Money(), 30 - 17);
  UpgradeButton& price = ButtonOf(Type::PRICE);
  EXPECT_EQ(Label(price, "Cost"), "$28");
  EXPECT_EQ(Label(price, "Level"), "Level: 2");
  // 13 is left and the next level costs 28, so the button that was affordable before the click is
  // now greyed out.
  EXPECT_TRUE(Shown(price, "GreyedOut"));
  EXPECT_FALSE(Shown(price, "Hint"));
  // Channel 2 plays the sound effects; the music has channel 1.
  EXPECT_EQ(ClipOn(2), Sounds().Pop.audioClip.get());
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(Hud, BuyingSpeedRaisesTheSpeedFactorAndItsLabel) {
  Start();
  Click(*ButtonOf(Type::SPEED).sceneObject());
  Step(2);
  EXPECT_EQ(Upgrades().GetLevel(Type::SPEED), 2);
  // One level lifts the factor from 4.8 to 5.1, and the price goes from 20 to 44.
  EXPECT_EQ(Label(ButtonOf(Type::SPEED), "Level"), "x5.1");
  EXPECT_EQ(Label(ButtonOf(Type::SPEED), "Cost"), "$44");
  EXPECT_EQ(Money(), 30 - 20);
}

TEST_F(Hud, EachRoomsPurchaseOpensTheNextRoomWithItsEffect) {
  Start();
  HospitalManager* hospital = HospitalManager::RegisteredInstance();
  ASSERT_NE(hospital, nullptr);
  EXPECT_EQ(hospital->GetDoctors().size(), 1u);
  struct Row {
    int64_t cost;
    const char* room;
  };
  // Looked up once for both rows: these two purchases only open rooms inside the small hospital
  // and do not replace it.
  engine::SceneObject* smallHospital = world().FindObject("Small hospital");
  ASSERT_NE(smallHospital, nullptr);
  for (const Row& row : {Row{420, "Room 1 Hulk"}, Row{1230, "Room 2 LowPower"}}) {
    SCOPED_TRACE(row.room);
    engine::SceneObject* opened = smallHospital->Find(row.room);
    ASSERT_NE(opened, nullptr);
    // The room must be closed beforehand, or its being open after the click would prove nothing.
    EXPECT_FALSE(opened->activeSelf());
    // Brings the balance to exactly the price. The first row adds 420 - 30 = 390 and the second
    // adds 1230 to an empty bank, so a wrong price either blocks the purchase or leaves money
    // over.
    PLGameplay::SimpleBank::Instance()->AddMoney(row.cost - Money());
    Click(*ButtonOf(Type::HOSPITAL_SIZE).sceneObject());
    Step(2);
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(opened->activeSelf());
    EXPECT_TRUE(opened->Find("Opening puff")->activeSelf());
  }
  // The doctor present at the start plus one for each of the two opened rooms.
  EXPECT_EQ(hospital->GetDoctors().size(), 3u);
  // The label read "Size: 2" before the first purchase, and each purchase moves it up by one.
  EXPECT_EQ(Label(ButtonOf(Type::HOSPITAL_SIZE), "Level"), "Size: 4");
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(Hud, TapsOnTheTouchAreaRaiseTheTapMultiplierWhichDecaysEveryFrame) {
  Start();
  input_->Tap(kWidth * 0.5f, kHeight * 0.5f);
  Step();
  // The press adds 0.9; the same frame's decay takes 0.025.
  EXPECT_NEAR(Upgrades().TapMult(), 1.875f, 1e-5f);
  EXPECT_NEAR(Upgrades().GetBenefit(Type::SPEED, true), 4.8f * 1.875f, 1e-5f);
  Step(10);
  // Ten more frames of decay take 10 x 0.025 = 0.25 from 1.875.
  EXPECT_NEAR(Upgrades().TapMult(), 1.625f, 1e-5f);
  Step(30);
  // Thirty frames would take off 0.75 and end at 0.875, but the multiplier stops at its floor of
  // 1, which it reaches after 25 of them.
  EXPECT_FLOAT_EQ(Upgrades().TapMult(), 1.0f);
}

TEST_F(Hud, ALevelUpThroughTheButtonPaysTheRewardAndShowsThePopUp) {
  Start();
  XPManager& xp = *XPManager::RegisteredInstance();
  engine::SceneObject* button = xp.Button();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf());
  // Exactly the threshold of the first level, which has to be enough to bring up the button.
  xp.GiveXP(xp.GetExperience()->levelData[0].nextLevelXP);
  Step();
  // Checks the parents as well: a button that is active under a hidden parent could not be
  // clicked.
  ASSERT_TRUE(button->activeInHierarchy());

  // Read after the experience is given and before the click, so the difference below is the reward
  // alone.
  const int64_t before = Money();
  Click(*button);
  Step(2);
  EXPECT_EQ(xp.Level(), 1);
  EXPECT_FALSE(button->activeSelf());
  // The threshold came from entry 0, but the reward is that of the level just reached, entry 1.
  const int32_t reward = xp.GetExperience()->levelData[1].reward;
  EXPECT_EQ(Money(), before + reward);
  // Searches only below the current screen, so a pop-up attached anywhere else would not be
  // counted.
  auto popUps = UI::ScreenManager::RegisteredInstance()->GetCurrentScreen()->sceneObject()
                    ->GetComponentsInChildren<LevelUpPopUp>();
  // Fatal, because the next check indexes the first pop-up.
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->sceneObject()->Find("Content/Money")->GetComponent<engine::Text>()->text(),
            "+ $" + std::to_string(reward));
  StepSeconds(2.5f);  // the pop-up lives as long as its intro
  EXPECT_TRUE(world().FindObjectsOfType<LevelUpPopUp>().empty());
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace game_content
