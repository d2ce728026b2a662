// The hospital manager and its layouts: matching the front patient to the first free
// doctor of its ailment, colours per specialty, rooms opening with the hospital-size
// benefit, the exit paying for patients, and the big hospital replacing the small
// one (pop-up once, swap after 0.3 s; after a restart one frame after start).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "src/game/hospital/HospitalExit.hpp"
#include "src/game/hospital/Upgrade.hpp"
#include "tests/src/game/hospital/HospitalWorldFixture.hpp"

namespace hospital_world_tests {
namespace {

// Runs the real hospital manager in a stepped world and checks what it does with doctors, queue,
// rooms and purchases. A test starts from a Session with its economy and manager, adds doctors or
// a hospital, then a queue or an upgrade event, and steps. Doctors enter the manager's list as
// they start, so the list needs a frame to fill. Levels live in the settings store, which Restart
// keeps while it rebuilds the rest, so one test can play two runs of the game.
class HospitalManagerTest : public HospitalWorldTest {
 protected:
  // Steps until the front patient has been called out of the line.
  Patient* WaitForCall(Queue* queue, int maxFrames = 1200) {
    Patient* front = nullptr;
    for (int i = 0; i < maxFrames; ++i) {
      // The front is noted before the step, because a called patient has left the list once the
      // step is over. The default 1200 frames are 20 s; nullptr means nobody was called, so
      // callers assert on the result first.
      if (!queue->patients().empty()) front = queue->patients().front().get();
      Step();
      if (front && !front->queuing()) return front;
    }
    return nullptr;
  }
  static std::vector<std::string> OpenRooms(const Hospital* hospital) {
    std::vector<std::string> open;
    for (const auto& room : hospital->rooms())
      if (room->activeSelf()) open.push_back(room->name());
    return open;
  }
  static std::vector<std::string> Puffed(const Hospital* hospital) {
    std::vector<std::string> puffed;
    for (const auto& room : hospital->rooms())
      if (room->GetComponent<Upgrade>()->vfx()->activeSelf()) puffed.push_back(room->name());
    return puffed;
  }
  static int32_t PopupsOnCanvas(const engine::Canvas* canvas) {
    int32_t count = 0;
    const engine::SceneObject* object = canvas->sceneObject();
    // Counts direct children of the canvas and passes over those no longer alive, so a pop-up that
    // is gone but still attached does not count.
    for (std::size_t i = 0; i < object->childCount(); ++i)
      if (object->child(i)->IsAlive() && object->child(i)->GetComponent<PopUpTransition>()) ++count;
    return count;
  }
  static Hospital* CurrentHospital() { return engine::World::Current()->FindFirstObjectOfType<Hospital>(); }
  static bool IsBig(const Hospital* hospital) {
    return hospital && hospital->sceneObject()->name().starts_with("Big hospital");
  }
  // The purchase that reaches the unlock level, as the hospital-size button makes it.
  static void BuyHospitalSizeUpTo(int32_t level) {
    PLGameplay::SimpleBank::Instance()->OverrideMoney(1000);
    // For level 3 the store gets 2 and Upgrade takes the last step to 3, so a real purchase runs;
    // the money set above has to cover its cost. UpgradeHospitalSizeTo, by contrast, writes the
    // level and sends the event without buying.
    Store().SetInt(UpgradeManager::LevelKey(Type::HOSPITAL_SIZE), level - 1);
    UpgradeManager::Instance()->Upgrade(Type::HOSPITAL_SIZE);
  }
};

// ---- matching -------------------------------------------------------------------------

TEST_F(HospitalManagerTest, TheFirstRegisteredFreeDoctorOfTheAilmentGetsTheFrontPatient) {
  SetSpeedFactor(10.0f);
  Doctor* first = MakeDoctor(Specialty::BIG_HEAD);
  Doctor* second = MakeDoctor(Specialty::BIG_HEAD);
  Queue* queue = MakeQueue();
  Patient* called = WaitForCall(queue);
  ASSERT_NE(called, nullptr);
  EXPECT_EQ(first->patient(), called);
  EXPECT_TRUE(first->busy());
  EXPECT_FALSE(second->busy());
  EXPECT_TRUE(std::none_of(queue->patients().begin(), queue->patients().end(),
                           [called](const engine::Ref<Patient>& p) { return p.get() == called; }));

  Patient* next = WaitForCall(queue);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(second->patient(), next);
}

TEST_F(HospitalManagerTest, AFrontPatientWithNoFreeDoctorBlocksTheLineBehindIt) {
  SetSpeedFactor(10.0f);
  // Patients arrive LOW_POWER, BIG_HEAD, ...; the only LOW_POWER doctor is busy.
  Doctor* lowPower = MakeDoctor(Specialty::LOW_POWER);
  Doctor* bigHead = MakeDoctor(Specialty::BIG_HEAD);
  MakeBusy(lowPower);
  Queue* queue = MakeQueue();
  StepSeconds(5.0f);
  // Guards the index 1 used below. The case needs a BIG_HEAD patient standing behind the LOW_POWER
  // one while the BIG_HEAD doctor is free, to show that the manager does not reach past the front.
  ASSERT_GE(queue->patients().size(), 2u);
  Patient* front = queue->patients().front().get();
  EXPECT_EQ(front->ailment(), Specialty::LOW_POWER);
  EXPECT_EQ(queue->GetPatientWaiting(), front);
  EXPECT_EQ(queue->patients()[1]->ailment(), Specialty::BIG_HEAD);
  EXPECT_TRUE(queue->patients()[1]->queuing());
  EXPECT_FALSE(bigHead->busy());
}

TEST_F(HospitalManagerTest, ListsDoctorsInRegistrationOrderAndColoursSpecialtiesRedWhenUnauthored) {
  Doctor* a = MakeDoctor(Specialty::LOW_POWER);
  Doctor* b = MakeDoctor(Specialty::BIG_HEAD);
  Step();
  EXPECT_EQ(Manager().GetDoctors(), (std::vector<Doctor*>{a, b}));
  EXPECT_EQ(Manager().GetDrColour(Specialty::BIG_HEAD), (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(Manager().GetDrColour(Specialty::LOW_POWER), (engine::Color{1, 1, 0, 1}));
  // The session authors colours for BIG_HEAD and LOW_POWER alone, so red has to answer both for a
  // real specialty without a colour and for 7, which is no specialty.
  EXPECT_EQ(Manager().GetDrColour(Specialty::HULKINGS_DISEASE), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(Manager().GetDrColour(static_cast<Specialty>(7)), (engine::Color{1, 0, 0, 1}));
}

// ---- rooms ------------------------------------------------------------------------------

TEST_F(HospitalManagerTest, OpensOneRoomFewerThanTheTruncatedHospitalSizeBenefit) {
  struct Case {
    float benefit;
    std::vector<std::string> open;
  };
  // The count is the truncated benefit minus one: 1.9 gives 1 - 1 = 0, 2.0 gives one, 4.9 gives 4
  // - 1 = 3. For 40.0 it would be 39, and it must stop at the three rooms there are.
  const Case cases[] = {
      {1.9f, {}},
      {2.0f, {"Big head room"}},
      {4.9f, {"Big head room", "Hulk room", "Low power room"}},
      {40.0f, {"Big head room", "Hulk room", "Low power room"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.benefit);
    Restart();
    UpgradeManager::Instance()->SetTrackSettings(Type::HOSPITAL_SIZE, Session::Track(1, c.benefit, 0.0f));
    Hospital* hospital = OpenSmallHospital();
    Step();
    EXPECT_EQ(OpenRooms(hospital), c.open);
    // Rooms open at start appear without their effect.
    EXPECT_TRUE(Puffed(hospital).empty());
  }
}

TEST_F(HospitalManagerTest, AHospitalSizeUpgradeOpensTheNextRoomWithItsEffectAndItsDoctorGoesOnDuty) {
  // Benefit 1.9 + level: level 1 opens one room, level 2 two.
  Hospital* hospital = OpenSmallHospital();
  Step();
  ASSERT_EQ(OpenRooms(hospital), (std::vector<std::string>{"Big head room"}));
  ASSERT_EQ(Manager().GetDoctors().size(), 1u);

  // Another track's upgrade opens nothing, even with the size benefit already raised.
  Store().SetInt(UpgradeManager::LevelKey(Type::HOSPITAL_SIZE), 2);
  // Level 2 gives a benefit of 3.9, enough for a second room, but the event names PRICE. The room
  // must stay shut until a HOSPITAL_SIZE event arrives.
  UpgradeManager::SendUpgraded(Type::PRICE, 1);
  EXPECT_EQ(OpenRooms(hospital).size(), 1u);

  UpgradeHospitalSizeTo(2);
  EXPECT_EQ(OpenRooms(hospital), (std::vector<std::string>{"Big head room", "Hulk room"}));
  EXPECT_EQ(Puffed(hospital), (std::vector<std::string>{"Hulk room"}));
  // The doctor in the new room registers as it starts, which takes a frame after the room turns
  // active.
  Step();
  const std::vector<Doctor*> doctors = Manager().GetDoctors();
  ASSERT_EQ(doctors.size(), 2u);
  EXPECT_EQ(doctors[1]->speciality(), Specialty::HULKINGS_DISEASE);
}

// ---- the exit -------------------------------------------------------------------------------

TEST_F(HospitalManagerTest, APatientFromTheQueueIsTreatedAndPaidForAtTheExitThenRemovesItself) {
  SetSpeedFactor(10.0f);
  engine::Instantiate(engine::Resources::Load("Hospital/Ward"));
  Queue* queue = MakeQueue(/*maxPatients=*/1);
  Patient* patient = WaitForCall(queue);
  ASSERT_NE(patient, nullptr);
  EXPECT_EQ(patient->ailment(), Specialty::LOW_POWER);
  const engine::Ref<Patient> walking(patient);

  PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance();
  engine::AudioSource* mainChannel = session->audio.GetChannelAudioSource(2);
  // One counter serves both loops, so payment and removal share a budget of 600 frames, ten
  // seconds. The first loop also stops if the patient vanishes, which the assertion after it
  // reports as a removal before payment.
  int frames = 0;
  while (walking && bank->Money() == 0 && frames++ < 600) Step();
  ASSERT_TRUE(walking) << "removed before it was paid for";
  EXPECT_EQ(bank->Money(), kPayment);
  EXPECT_EQ(XPManager::Instance()->CurrentXP(), kPayment);
  EXPECT_TRUE(patient->sceneObject()->Find("Money")->activeSelf());
  EXPECT_EQ(vibrations, (std::vector<int32_t>{static_cast<int32_t>(PLHaptics::Haptics::HapticsManager::HapticType::HEAVY)}));
  ASSERT_TRUE(mainChannel->isPlaying());
  EXPECT_EQ(mainChannel->clip(), session->sounds.sounds->Coin.audioClip);
  EXPECT_TRUE(patient->dieWhenFinished());

  while (walking && frames++ < 600) Step();
  EXPECT_FALSE(walking);
}

TEST_F(HospitalManagerTest, TheExitIgnoresBodiesWithoutAPatient) {
  engine::Instantiate(engine::Resources::Load("Hospital/Ward"));
  engine::SceneObject* crate = engine::SceneObject::Create("Crate");
  crate->AddComponent<engine::SphereCollider>();
  Step();
  crate->transform()->SetPosition({4, 0, 4});
  Step(2);
  EXPECT_EQ(PLGameplay::SimpleBank::Instance()->Money(), 0);
  EXPECT_TRUE(vibrations.empty());
  EXPECT_FALSE(session->audio.GetChannelAudioSource(2)->isPlaying());
}

// ---- the big hospital ------------------------------------------------------------------------

TEST_F(HospitalManagerTest, ReachingTheUnlockLevelShowsThePopUpOnceAndSwapsAfterAFewTenths) {
  Hospital* small = OpenSmallHospital();
  const engine::Ref<Hospital> smallRef(small);
  Step(2);
  ASSERT_EQ(Manager().GetDoctors().size(), 1u);

  BuyHospitalSizeUpTo(kUnlockLevel);
  // No frame has passed since the purchase: the pop-up and the stored flag must be there as soon
  // as Upgrade returns.
  EXPECT_EQ(PopupsOnCanvas(session->canvas), 1);
  EXPECT_EQ(PLCore::UI::PopUpBase::NumPopupsActive(), 1);
  EXPECT_TRUE(PLGameplay::SettingsStoreExtension::GetBool("seen_hospital", false));
  // The same upgrade still opens the small hospital's rooms, with their effect.
  EXPECT_EQ(OpenRooms(small).size(), 3u);

  // The two waits bracket the 0.3 s delay: at 0.25 s the small hospital still stands, at 0.35 s it
  // is gone.
  StepSeconds(0.25f);
  ASSERT_TRUE(smallRef);
  StepSeconds(0.1f);
  EXPECT_FALSE(smallRef);
  Hospital* big = CurrentHospital();
  ASSERT_TRUE(IsBig(big));
  EXPECT_EQ(big->transform()->position(), engine::Vec3::Zero());
  Step();
  // Its own rooms open silently for level 3 (benefit 4.9): three of its four, each doctor on duty.
  EXPECT_EQ(OpenRooms(big).size(), 3u);
  EXPECT_TRUE(Puffed(big).empty());
  // Exactly three: the small hospital's doctors must have left the list, or they would be counted
  // along with the new ones.
  EXPECT_EQ(Manager().GetDoctors().size(), 3u);
  EXPECT_EQ(PopupsOnCanvas(session->canvas), 1);
}

TEST_F(HospitalManagerTest, AfterARestartTheBigHospitalOpensOneFrameAfterStartWithNoPopUp) {
  OpenSmallHospital();
  Step();
  BuyHospitalSizeUpTo(kUnlockLevel);
  StepSeconds(0.5f);
  ASSERT_TRUE(IsBig(CurrentHospital()));

  // Level 3 outlives the restart in the store, so the new run swaps without a purchase. The first
  // step leaves the small hospital standing; the second replaces it.
  Restart();
  const engine::Ref<Hospital> small(OpenSmallHospital());
  Step();
  EXPECT_TRUE(small);
  Step();
  EXPECT_FALSE(small);
  EXPECT_TRUE(IsBig(CurrentHospital()));
  EXPECT_EQ(PLCore::UI::PopUpBase::NumPopupsActive(), 0);
  EXPECT_EQ(PopupsOnCanvas(session->canvas), 0);
}

TEST_F(HospitalManagerTest, AnUnlockInTheFrameOfTheStartUpCheckSwapsOnlyOnce) {
  // Stored at the unlock level already: the start-up check swaps one frame after start,
  // and the unlock's own delayed swap must not replace that fresh hospital again.
  OpenSmallHospital();
  Step();
  BuyHospitalSizeUpTo(kUnlockLevel);
  Step();
  // The Ref follows this very object. A second swap would put up another big hospital that IsBig
  // accepts just the same, so the test watches whether the first one outlives the 0.3 s delay.
  const engine::Ref<Hospital> first(CurrentHospital());
  ASSERT_TRUE(IsBig(first.get()));
  StepSeconds(0.5f);
  EXPECT_TRUE(first) << "the big hospital opened by the first swap is still the one in place";
}

TEST_F(HospitalManagerTest, WithThePopUpAlreadySeenTheUnlockOnlySwaps) {
  PLGameplay::SettingsStoreExtension::SetBool("seen_hospital", true);
  OpenSmallHospital();
  Step();
  BuyHospitalSizeUpTo(kUnlockLevel);
  EXPECT_EQ(PopupsOnCanvas(session->canvas), 0);
  StepSeconds(0.35f);
  EXPECT_TRUE(IsBig(CurrentHospital()));
}

TEST_F(HospitalManagerTest, RightAfterTheSwapTheQueueWaitsForTheNewDoctorsToStart) {
  // At speed factor 0 the queue gains one patient a frame while doctors are on duty: two after two
  // steps. The length of the line thus tells, frame by frame, whether an ailment could be given.
  SetSpeedFactor(0.0f);
  OpenSmallHospital();
  Queue* queue = MakeQueue();
  Step(2);
  ASSERT_EQ(queue->patients().size(), 2u);
  // The direct call swaps without the 0.3 s delay; the old doctors are off the list at once and
  // the new ones have not started.
  Manager().CreateBigHospital();
  ASSERT_TRUE(Manager().GetDoctors().empty());
  std::size_t waiting = queue->patients().size();
  for (int frame = 0; frame < 10 && Manager().GetDoctors().empty(); ++frame) {
    Step();
    // A frame that ends with nobody on duty had no ailment to give.
    if (Manager().GetDoctors().empty()) {
      EXPECT_EQ(queue->patients().size(), waiting);
    }
  }
  ASSERT_FALSE(Manager().GetDoctors().empty());
  // The length is read again, because the frame in which the doctors registered may or may not
  // have added a patient; from here one step must add exactly one.
  waiting = queue->patients().size();
  Step();
  ASSERT_EQ(queue->patients().size(), waiting + 1);
}

}  // namespace
}  // namespace hospital_world_tests
