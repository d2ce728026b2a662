// The big hospital on the real scene: buying the hospital-size level that unlocks
// it eases the camera out, shows the transition pop-up once and swaps the layouts
// 0.3 s later; after a restart the swap happens one frame after the start, with no
// pop-up and the camera already out. A restart also keeps the money, the track
// levels, the hospital's level and experience and the one-time flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/flow/GameManager.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/framework/audio/HapticsManager.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "tests/content/stories/StoryScene.hpp"

namespace stories {
namespace {

class BigHospital : public StoryScene {
 protected:
  // The unlock level, read from a throwaway first start; the store is left empty.
  int32_t UnlockLevel() {
    Start();
    const int32_t level = Upgrades().GetLevelToUnlockWorld();
    Quit();
    engine::SettingsStore::Instance().DeleteAll();
    return level;
  }

  // A start with the hospital-size track one level short of the unlock, and the money for it.
  void StartOneLevelShort() {
    const int32_t unlock = UnlockLevel();
    ASSERT_GT(unlock, 1);
    engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(UpgradeType::HOSPITAL_SIZE), unlock - 1);
    Start();
    // Past the start-up check of the layouts, which runs one frame after the start.
    Step(2);
  }

  static bool IsBig(const Hospital& hospital) { return hospital.sceneObject()->name().rfind("Big hospital", 0) == 0; }

  void BuyHospitalSize() {
    SetMoney(Upgrades().GetCost(UpgradeType::HOSPITAL_SIZE));
    Click(*ButtonOf(UpgradeType::HOSPITAL_SIZE).sceneObject());
    Step();
  }

  std::vector<Hospital*> Hospitals() { return world().FindObjectsOfType<Hospital>(); }
  std::size_t TransitionPopUps() { return world().FindObjectsOfType<PopUpTransition>(true).size(); }
  engine::Vec3 CameraPosition() { return Named("Main Camera").transform()->position(); }
  // Rooms the hospital-size benefit opens: its integer part minus one.
  static std::size_t OpenByBenefit() {
    return static_cast<std::size_t>(Upgrades().GetBenefit(UpgradeType::HOSPITAL_SIZE, false)) - 1;
  }
  static std::size_t OpenRooms(const Hospital& hospital) {
    std::size_t open = 0;
    for (const auto& room : hospital.rooms()) open += room && room->activeSelf() ? 1 : 0;
    return open;
  }
};

TEST_F(BigHospital, TheUnlockMovesTheCameraShowsThePopUpOnceAndSwapsTheLayouts) {
  StartOneLevelShort();
  ASSERT_EQ(Hospitals().size(), 1u);
  engine::Ref<Hospital> small(Hospitals().front());
  EXPECT_EQ(OpenRooms(*small), std::min<std::size_t>(small->rooms().size(), OpenByBenefit()));
  const engine::Vec3 cameraStart = CameraPosition();
  EXPECT_EQ(TransitionPopUps(), 0u);

  BuyHospitalSize();
  const double unlockedAt = Time();
  EXPECT_EQ(Upgrades().GetLevel(UpgradeType::HOSPITAL_SIZE), Upgrades().GetLevelToUnlockWorld());
  EXPECT_EQ(TransitionPopUps(), 1u);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("seen_hospital"), 1);
  EXPECT_NE(CameraPosition(), cameraStart) << "the camera starts moving in the unlock frame";

  // The swap, 0.3 s after the unlock.
  while (small && Time() - unlockedAt < 1.0) Step();
  ASSERT_FALSE(small);
  const double swappedAfter = Time() - unlockedAt;
  EXPECT_GE(swappedAfter, 0.3 - 1e-4);
  EXPECT_LE(swappedAfter, 0.3 + 2.0 / 60.0);
  ASSERT_EQ(Hospitals().size(), 1u);
  Hospital& big = *Hospitals().front();
  EXPECT_TRUE(IsBig(big)) << big.sceneObject()->name();
  EXPECT_EQ(big.transform()->position(), engine::Vec3::Zero());
  EXPECT_GE(big.rooms().size(), 9u);
  Step();
  const std::size_t open = OpenByBenefit();
  EXPECT_EQ(OpenRooms(big), open);
  EXPECT_EQ(HospitalManager::RegisteredInstance()->GetDoctors().size(), open) << "the big hospital's doctors on duty";

  // The camera eases out over two seconds and stays there; the scene's curve eases in
  // and out symmetrically, so it is halfway after one second.
  while (Time() - unlockedAt < 1.0 - 1e-4) Step();
  const engine::Vec3 halfway = CameraPosition();
  StepSeconds(1.2f);
  const engine::Vec3 out = CameraPosition();
  StepSeconds(1.0f);
  EXPECT_EQ(CameraPosition(), out) << "the move is over after two seconds";
  EXPECT_GT(engine::Vec3::Distance(out, cameraStart), 1.0f);
  EXPECT_LT(engine::Vec3::Distance(halfway, (cameraStart + out) * 0.5f), 0.05f * engine::Vec3::Distance(out, cameraStart));

  // Another level of the track opens a room; no second pop-up and no second swap.
  engine::Ref<Hospital> bigRef(&big);
  const std::size_t popUpsBefore = TransitionPopUps();
  BuyHospitalSize();
  StepSeconds(0.5f);
  EXPECT_LE(TransitionPopUps(), popUpsBefore);
  ASSERT_TRUE(bigRef);
  EXPECT_EQ(Hospitals().size(), 1u);
  EXPECT_EQ(OpenRooms(*bigRef), open + 1);
  EXPECT_EQ(ErrorCount(), 0) << Errors();

  // The next start: the big hospital one frame after the start, no pop-up, the camera out.
  Quit();
  Start();
  EXPECT_EQ(TransitionPopUps(), 0u);
  Step();
  ASSERT_EQ(Hospitals().size(), 1u);
  EXPECT_TRUE(IsBig(*Hospitals().front())) << Hospitals().front()->sceneObject()->name();
  EXPECT_EQ(CameraPosition(), out);
  StepSeconds(1.0f);
  EXPECT_EQ(TransitionPopUps(), 0u);
  EXPECT_EQ(CameraPosition(), out);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

// The small hospital's doctors go with it; the patients they had taken would stand
// where they are for good. The swap pays for the healed ones as the exit does and
// removes every one of them with the rooms' opening effect; the line stays.
TEST_F(BigHospital, TheSwapPaysTheHealedPatientsAndLeavesNoPatientStanding) {
  StartOneLevelShort();
  auto outOfLine = [&] {
    std::vector<Patient*> taken;
    for (Patient* p : world().FindObjectsOfType<Patient>())
      if (!p->queuing()) taken.push_back(p);
    return taken;
  };
  auto healedUnpaid = [](const std::vector<Patient*>& patients) {
    return std::count_if(patients.begin(), patients.end(), [](Patient* p) { return p->CuringFinished() && !p->paidFor(); });
  };
  // Play until a healed patient has just set off for the exit while another is still ill.
  for (int frame = 0; frame < 120 * 60; ++frame) {
    const std::vector<Patient*> taken = outOfLine();
    const bool justHealed = std::any_of(taken.begin(), taken.end(), [](Patient* p) {
      return p->CuringFinished() && p->dieWhenFinished() && p->splineDelta() < 0.2f;
    });
    if (justHealed && healedUnpaid(taken) < static_cast<std::ptrdiff_t>(taken.size())) break;
    Step();
  }

  engine::Ref<Hospital> small(Hospitals().front());
  BuyHospitalSize();
  const int64_t payment = static_cast<int64_t>(Upgrades().GetBenefit(UpgradeType::PRICE, false));
  std::vector<Patient*> paidByExit;
  exitWitness_->onPatient = [&](Patient& p) { paidByExit.push_back(&p); };
  std::vector<engine::Ref<Patient>> before;
  std::ptrdiff_t owed = 0;
  int64_t moneyBefore = 0;
  std::size_t pulsesBefore = 0;
  while (small && Time() < 600) {
    const std::vector<Patient*> taken = outOfLine();
    before.assign(taken.begin(), taken.end());
    owed = healedUnpaid(taken);
    moneyBefore = Money();
    pulsesBefore = pulses_.size();
    paidByExit.clear();
    Step();
  }
  ASSERT_FALSE(small);
  ASSERT_GT(owed, 0) << "a healed patient was on its way out at the swap";
  ASSERT_GT(static_cast<std::ptrdiff_t>(before.size()), owed) << "and an ill one with a doctor";

  // Every healed patient is paid once: by the exit in this frame, else by the swap
  // (which also pays one whose cure ended in this frame, before the swap).
  const int32_t atSwap = HospitalManager::RegisteredInstance()->patientsPaidAtSwap();
  std::ptrdiff_t owedAfterExit = owed;
  for (Patient* p : paidByExit)
    for (const engine::Ref<Patient>& b : before)
      if (b.get() == p) --owedAfterExit;
  EXPECT_GE(atSwap, owedAfterExit);
  const auto payments = static_cast<int64_t>(atSwap) + static_cast<int64_t>(paidByExit.size());
  EXPECT_EQ(Money() - moneyBefore, payments * payment);
  const auto heavy = std::count_if(pulses_.begin() + static_cast<std::ptrdiff_t>(pulsesBefore), pulses_.end(), [](const Pulse& p) {
    return p.type == static_cast<int32_t>(PLHaptics::Haptics::HapticsManager::HapticType::HEAVY);
  });
  EXPECT_EQ(heavy, payments) << "a heavy vibration per payment, as at the exit";

  for (const engine::Ref<Patient>& p : before) EXPECT_FALSE(p) << "a patient of the small hospital was left standing";
  for (Patient* p : world().FindObjectsOfType<Patient>()) EXPECT_TRUE(p->queuing()) << p->sceneObject()->Path();
  std::size_t puffs = 0;
  for (const auto& scene : world().scenes())
    for (const auto& root : scene->roots()) puffs += root->name().rfind("Opening puff", 0) == 0 && root->activeSelf() ? 1 : 0;
  EXPECT_GE(puffs, before.size()) << "each leaves in a puff of the rooms' opening effect";

  // The line is served by the big hospital's doctors.
  StepSeconds(20.0f);
  EXPECT_FALSE(outOfLine().empty());
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(BigHospital, WithThePopUpAlreadySeenTheUnlockSwapsWithoutIt) {
  StartOneLevelShort();
  Quit();
  engine::SettingsStore::Instance().SetInt("seen_hospital", 1);
  Start();
  Step(2);
  engine::Ref<Hospital> small(Hospitals().front());
  BuyHospitalSize();
  StepSeconds(0.4f);
  EXPECT_FALSE(small);
  EXPECT_EQ(TransitionPopUps(), 0u);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(BigHospital, ARestartKeepsMoneyLevelsExperienceAndFlags) {
  UseStoreOnDisk();
  StartOneLevelShort();
  const int64_t startingMoney = GameManager::RegisteredInstance()->StartingMoney();
  BuyHospitalSize();
  for (UpgradeType type : {UpgradeType::PRICE, UpgradeType::SPEED, UpgradeType::PRICE}) {
    SetMoney(Upgrades().GetCost(type));
    Click(*ButtonOf(type).sceneObject());
    Step();
  }
  XPManager& xp = *XPManager::Instance();
  xp.GiveXP(xp.GetExperience()->levelData[0].nextLevelXP);
  Step();
  Click(*xp.Button());
  Step();
  ASSERT_EQ(xp.Level(), 1);
  StepSeconds(30.0f);  // play on: patients are paid for in the big hospital
  ASSERT_GT(xp.CurrentXP(), 0);
  SetMoney(Money() + startingMoney * 3 + 7);

  const int64_t money = Money();
  const int32_t levels[] = {Upgrades().GetLevel(UpgradeType::HOSPITAL_SIZE), Upgrades().GetLevel(UpgradeType::PRICE),
                            Upgrades().GetLevel(UpgradeType::SPEED)};
  EXPECT_EQ(levels[1], 3);
  EXPECT_EQ(levels[2], 2);
  const int32_t level = xp.Level();
  const int32_t experience = xp.CurrentXP();
  Quit();

  Start();
  EXPECT_EQ(Money(), money) << "no second starting money, nothing lost";
  EXPECT_EQ(TextAt(Hud(), "Bank/Money"), "$" + std::to_string(money));
  EXPECT_EQ(Upgrades().GetLevel(UpgradeType::HOSPITAL_SIZE), levels[0]);
  EXPECT_EQ(Upgrades().GetLevel(UpgradeType::PRICE), levels[1]);
  EXPECT_EQ(Upgrades().GetLevel(UpgradeType::SPEED), levels[2]);
  EXPECT_EQ(XPManager::Instance()->Level(), level);
  EXPECT_EQ(XPManager::Instance()->CurrentXP(), experience);
  EXPECT_EQ(TextAt(Hud(), "XPBar/Level"), "Lvl " + std::to_string(level + 1) + " ");
  EXPECT_EQ(TextAt(*ButtonOf(UpgradeType::PRICE).sceneObject(), "Level"), "Level: 3");
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("given_money"), 1);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("seen_hospital"), 1);
  Step();
  EXPECT_EQ(Hospitals().size(), 1u);
  EXPECT_TRUE(IsBig(*Hospitals().front())) << Hospitals().front()->sceneObject()->name();
  EXPECT_EQ(TransitionPopUps(), 0u);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace stories
