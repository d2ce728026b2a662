// Stories of the real hospital: one patient from the door to the exit, the big
// hospital replacing the small one (and already there after a restart), and a long
// session played through the HUD in which the books balance.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/platform/PlatformServices.hpp"
#include "engine/render/Camera.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "tests/content/game/MainScene.hpp"

namespace game_content {
namespace {

using Type = UpgradeManager::UpgradeType;

// Fixture for long stories in the real scene. Tests either wait for a condition with StepUntil,
// which advances the game frame by frame, or let PlayerActs play through taps and button clicks.
// The other helpers look objects up in the world on each call and keep nothing, so they stay
// usable after a hospital is replaced or the scene is started again.
class HospitalStory : public MainScene {
 protected:
  // Steps frames until `done` holds; false when `seconds` of game time ran out first.
  template <class F>
  bool StepUntil(F done, float seconds) {
    // Sixty frames count as a second, so a limit of 20 allows 1200 steps. The condition is tested
    // before each step, and one that already holds costs no frame.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      Step();
    }
    // Tests once more, because the last step of the loop may be the one that fulfils the
    // condition.
    return done();
  }
  static int64_t Money() { return PLGameplay::SimpleBank::Instance()->Money(); }
  engine::Vec3 CameraPosition() {
    auto cameras = world().FindObjectsOfType<engine::Camera>();
    // Without a camera the result is the origin, since front() on an empty vector is undefined.
    return cameras.empty() ? engine::Vec3{} : cameras.front()->transform()->position();
  }
  std::vector<Hospital*> Hospitals() { return world().FindObjectsOfType<Hospital>(); }
  // A scripted player: taps about four times a second and, between taps, presses
  // level-up when it shows or buys the cheapest affordable upgrade through its button.
  void PlayerActs(int frame) {
    // Acts on every fifteenth frame and alternates: frame 0 taps, frame 15 clicks a button, frame
    // 30 taps again. At 60 frames a second that is two taps and two button turns each second.
    if (frame % 15 != 0) return;
    if ((frame / 15) % 2 == 0) {
      input_->Tap(kWidth * 0.5f, kHeight * 0.5f);
      return;
    }
    XPManager* xp = XPManager::RegisteredInstance();
    // A waiting level-up comes before shopping and uses up the turn, so there is at most one click
    // per turn.
    if (xp->Button()->activeInHierarchy()) {
      Click(*xp->Button());
      return;
    }
    UpgradeManager* upgrades = UpgradeManager::RegisteredInstance();
    UpgradeButton* cheapest = nullptr;
    for (UpgradeButton* button : world().FindObjectsOfType<UpgradeButton>()) {
      Type type = button->Type();
      if (!upgrades->CanAfford(type) || upgrades->IsAtLevelCap(type)) continue;
      // The strict comparison keeps the button found first when two tracks cost the same.
      if (!cheapest || upgrades->GetCost(type) < upgrades->GetCost(cheapest->Type())) cheapest = button;
    }
    // With nothing affordable below its cap, the turn passes without a click.
    if (cheapest) Click(*cheapest->sceneObject());
  }
  UpgradeButton* ButtonOf(Type type) {
    for (UpgradeButton* button : world().FindObjectsOfType<UpgradeButton>())
      if (button->Type() == type) return button;
    return nullptr;
  }
};

TEST_F(HospitalStory, OnePatientFromTheDoorToTheExit) {
  Start();
  auto patients = world().FindObjectsOfType<Patient>();
  ASSERT_FALSE(patients.empty());
  // A Ref rather than a raw pointer: it turns false once the patient is destroyed, which the end
  // of this test waits for.
  engine::Ref<Patient> first(patients.front());
  // The only doctor on duty at the start treats big heads.
  EXPECT_EQ(first->ailment(), Doctor::Specialty::BIG_HEAD);
  EXPECT_NEAR(first->transform()->position().z, -6.0f, 1e-4f);
  EXPECT_TRUE(first->queuing());

  // Each wait continues from the frame where the previous one stopped, so the stages must be
  // listed in the order a patient goes through them.
  ASSERT_TRUE(StepUntil([&] { return !first->queuing(); }, 20)) << "never called to a doctor";
  EXPECT_LT(first->transform()->position().Magnitude(), 1.0f);  // called from the front of the line
  ASSERT_TRUE(StepUntil([&] { return first->GetCuring(); }, 20)) << "never treated";
  EXPECT_TRUE(first->EndOfSpline());
  ASSERT_TRUE(StepUntil([&] { return first->CuringFinished(); }, 20)) << "cure never finished";

  const int64_t before = Money();
  const int32_t xpBefore = XPManager::RegisteredInstance()->CurrentXP();
  // The frame of the payment is the one with the exit's vibration.
  bool vibrated = false;
  // While the balance is unchanged the predicate empties the record of platform calls. When it
  // sees the payment it returns before clearing, so only calls made since the previous check,
  // those of the paying frame, are left to search below.
  ASSERT_TRUE(StepUntil([&] {
    if (Money() != before) return true;
    engine::platform::ClearRecordedPlatformCalls();
    return false;
  }, 30)) << "never paid at the exit";
  for (const std::string& call : engine::platform::RecordedPlatformCalls())
    vibrated = vibrated || call.rfind("performHapticFeedback", 0) == 0;
  EXPECT_TRUE(vibrated);
  // The benefit is cut to a whole number, and that same number is expected as both money and
  // experience.
  const int32_t price = static_cast<int32_t>(UpgradeManager::RegisteredInstance()->GetBenefit(Type::PRICE, false));
  EXPECT_EQ(Money(), before + price);
  EXPECT_EQ(XPManager::RegisteredInstance()->CurrentXP(), xpBefore + price);
  // The patient must still exist when it pays, because the money effect checked next is its child.
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->sceneObject()->Find("MoneyVFX")->activeSelf());
  PLAudio::AudioManager* audio = PLCore::Bootstrap::Instance()->GetAudioManager();
  EXPECT_EQ(audio->GetChannelAudioSource(2)->clip().get(), audio->GetAudioSoundList()->Coin.audioClip.get());

  EXPECT_TRUE(StepUntil([&] { return !first; }, 20)) << "never left at the end of the exit path";
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(HospitalStory, TheBigHospitalReplacesTheSmallOneOnceAndIsThereAfterARestart) {
  // Stored before Start() so that the game loads at level 3. A single purchase then reaches level
  // 4, where the big hospital takes over.
  engine::SettingsStore::Instance().SetInt("levelHOSPITAL_SIZE", 3);
  Start();
  const engine::Vec3 smallView = CameraPosition();
  ASSERT_EQ(Hospitals().size(), 1u);
  EXPECT_EQ(Hospitals().front()->sceneObject()->name(), "Small hospital");

  // Adds the full price on top of the balance already there, so the click can always afford it.
  PLGameplay::SimpleBank::Instance()->AddMoney(UpgradeManager::RegisteredInstance()->GetCost(Type::HOSPITAL_SIZE));
  Click(*ButtonOf(Type::HOSPITAL_SIZE)->sceneObject());
  Step();
  EXPECT_EQ(world().FindObjectsOfType<PopUpTransition>().size(), 1u);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("seen_hospital"), 1);
  // The swap is not expected in the frame of the purchase. After this wait exactly one hospital
  // may exist, which shows that the small one is gone and not just covered.
  StepSeconds(0.4f);
  ASSERT_EQ(Hospitals().size(), 1u);
  Hospital* big = Hospitals().front();
  EXPECT_NE(big->sceneObject()->name(), "Small hospital");
  EXPECT_GE(big->rooms().size(), 9u);
  // Gives the camera time to reach its wide view, which is the reference for the view after the
  // restart.
  StepSeconds(2.0f);
  const engine::Vec3 wideView = CameraPosition();
  EXPECT_GT(wideView.y, smallView.y);
  // Level 4 opens four rooms, one doctor each.
  EXPECT_EQ(HospitalManager::RegisteredInstance()->GetDoctors().size(), 4u);

  Start();  // a restart with the big hospital unlocked
  // One frame is enough here: the restarted game must already be in the wide view, with neither a
  // transition pop-up nor a camera move to wait for.
  Step();
  EXPECT_TRUE(world().FindObjectsOfType<PopUpTransition>().empty());
  ASSERT_EQ(Hospitals().size(), 1u);
  EXPECT_NE(Hospitals().front()->sceneObject()->name(), "Small hospital");
  EXPECT_NEAR((CameraPosition() - wideView).Magnitude(), 0.0f, 1e-3f);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(HospitalStory, HalfAnHourOfPlayKeepsTheBooksAndTheObjectCountInCheck) {
  Start();
  int64_t deposits = 0, rewards = 0, purchases = 0;
  int64_t last = Money();
  const int64_t start = last;
  // Sorts each balance change by its sign. A fall from 30 to 13 adds 17 to purchases, and a rise
  // goes to deposits. A change made without raising the event would break the final sum.
  auto money = PLGameplay::SimpleBank::MoneyValueChanged.Add([&](int64_t balance) {
    if (balance < last) purchases += last - balance;
    else deposits += balance - last;
    last = balance;
  });
  auto levelUps = PLGameplay::ExperienceManager::LevelUp.Add([&](int32_t, int32_t reward) { rewards += reward; });
  std::size_t mostObjects = 0;
  // 30 minutes of 60 seconds at 60 frames, 108000 steps in all.
  for (int frame = 0; frame < 30 * 60 * 60; ++frame) {
    PlayerActs(frame);
    Step();
    // Samples the object count every ten seconds of game time, 180 times in the run, to notice
    // objects that pile up.
    if (frame % 600 == 0) mostObjects = std::max(mostObjects, world().LiveObjectCount());
  }
  // The handlers capture local variables by reference, so they have to be removed before this test
  // returns.
  PLGameplay::SimpleBank::MoneyValueChanged.Remove(money);
  PLGameplay::ExperienceManager::LevelUp.Remove(levelUps);

  // Deposits are the patients' payments and the level-up rewards.
  EXPECT_EQ(start + deposits - purchases, Money());
  // Rewards are part of the deposits, so only a strictly larger sum proves that patients paid as
  // well.
  EXPECT_GT(deposits, rewards);
  EXPECT_GT(rewards, 0);
  EXPECT_GT(purchases, 0);
  // Level 4 brings the big hospital, so the session must have played through the replacement too.
  EXPECT_GE(UpgradeManager::RegisteredInstance()->GetLevel(Type::HOSPITAL_SIZE), 4);
  EXPECT_LT(mostObjects, 1500u);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace game_content
