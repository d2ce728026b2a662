// One patient of the real game, from the door to the exit: where it appears and
// with which ailment, the line it stands in, the match with the free doctor, the
// walk in and the cure at 97 % of the entrance path, the healed walk out, the
// payment at the exit (money, experience, coin sound on the main channel, heavy
// vibration) and its removal at 97 % of the exit path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/HapticsManager.hpp"
#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hospital/Queue.hpp"
#include "tests/content/stories/StoryScene.hpp"

namespace stories {
namespace {

using Specialty = Doctor::Specialty;
constexpr float kArrived = 0.97f;
constexpr int kMinute = 60 * 60;

// What the exit had done by the time the witness saw the patient come in.
struct ExitSeen {
  uint64_t frame = 0;
  int64_t money = 0;
  int32_t experience = 0;
  float exitPathShare = 0;
  bool coinPlaying = false;
  bool heavyPulseThisFrame = false;
};

class DoorToDoor : public StoryScene {
 protected:
  // Steps until `done` holds, at most `maxFrames` frames; false when it never did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
};

TEST_F(DoorToDoor, OnePatientIsLinedUpTreatedPaidForAndRemoved) {
  Start();
  Queue* queue = world().FindFirstObjectOfType<Queue>();
  HospitalManager* hospital = HospitalManager::RegisteredInstance();
  ASSERT_NE(queue, nullptr);
  ASSERT_NE(hospital, nullptr);

  // The door: the first patients are placed straight into the line, one per frame,
  // the fifth at the spawn point with the cooldown running.
  std::vector<engine::Ref<Patient>> arrivals;
  std::vector<engine::Vec3> arrivalPositions;
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const engine::Ref<Patient>& waiting : queue->patients())
          if (std::find(arrivals.begin(), arrivals.end(), waiting) == arrivals.end()) {
            arrivals.push_back(waiting);
            arrivalPositions.push_back(waiting->transform()->position());
          }
        return arrivals.size() >= 5;
      },
      30));
  ASSERT_EQ(arrivals.size(), 5u) << "one patient per frame at most";
  const engine::Vec3 spawnPoint = ObjectAt(*queue->sceneObject(), "Spawn point").transform()->position();
  const engine::Vec3 expectedPlaces[] = {{0, 0, -6}, {0, 0, -9}, {0, 0, -12}, {0, 0, -15}, spawnPoint};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(testing::Message() << "arrival " << i);
    // Placed this frame; its first queue step may already have nudged it.
    EXPECT_LT(engine::Vec3::Distance(arrivalPositions[i], expectedPlaces[i]), 0.1f);
  }
  EXPECT_FALSE(queue->canSpawn()) << "the fifth patient starts the cooldown";

  // Only the first room is open on a first start: every patient gets its doctor's specialty.
  const std::vector<Doctor*> doctors = hospital->GetDoctors();
  ASSERT_EQ(doctors.size(), 1u);
  Doctor* doctor = doctors.front();
  EXPECT_EQ(doctor->speciality(), Specialty::BIG_HEAD);
  for (const engine::Ref<Patient>& patient : arrivals) EXPECT_EQ(patient->ailment(), Specialty::BIG_HEAD);

  engine::Ref<Patient> patient = arrivals.front();
  EXPECT_TRUE(patient->queuing());
  EXPECT_FALSE(doctor->busy());

  // The line: the patient walks up to the front; the manager hands it to the free doctor.
  engine::Vec3 lastLinePosition{};
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!patient->queuing()) return true;
        lastLinePosition = patient->transform()->localPosition();
        return false;
      },
      kMinute));
  EXPECT_LT(lastLinePosition.Magnitude(), 1.0f) << "called from the front of the line";
  EXPECT_TRUE(doctor->busy());
  EXPECT_EQ(doctor->patient(), patient.get());
  EXPECT_EQ(patient->spline(), doctor->entranceSpline());
  EXPECT_FALSE(patient->dieWhenFinished());
  EXPECT_EQ(std::count(queue->patients().begin(), queue->patients().end(), patient), 0);
  ASSERT_FALSE(queue->patients().empty());
  EXPECT_EQ(queue->patients().front(), arrivals[1]) << "the next one is now at the front";

  // The entrance path: walking, then the treatment starts once 97 % is reached.
  uint64_t arrivedFrame = 0;
  uint64_t cureFrame = 0;
  float shareAtCure = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (arrivedFrame == 0 && patient->splineDelta() >= kArrived) arrivedFrame = engine::Time::frameCount();
        if (patient->GetCuring()) {
          cureFrame = engine::Time::frameCount();
          shareAtCure = patient->splineDelta();
          return true;
        }
        EXPECT_EQ(patient->moving(), patient->splineDelta() < kArrived);
        return false;
      },
      kMinute));
  EXPECT_GE(shareAtCure, kArrived);
  ASSERT_NE(arrivedFrame, 0u);
  EXPECT_LE(cureFrame - arrivedFrame, 1u) << "the doctor starts the cure on arrival";
  ASSERT_NE(doctor->animator(), nullptr);
  ASSERT_NE(doctor->animator()->GetAnimator(), nullptr);
  EXPECT_EQ(doctor->animator()->GetAnimator()->GetCurrentAnimatorStateInfo(0).shortNameHash,
            engine::Animator::StringToHash(std::string(Doctor::ANIM_DOC_CURE_BIG_HEAD)))
      << "the doctor plays its treatment";
  EXPECT_EQ(doctor->patient(), patient.get());

  // The cure ends: the healed patient is sent along the exit path, the doctor is free.
  ASSERT_TRUE(StepUntil([&] { return patient->CuringFinished(); }, kMinute));
  ASSERT_TRUE(StepUntil([&] { return patient->dieWhenFinished(); }, 3));
  EXPECT_EQ(patient->spline(), doctor->exitSpline());
  EXPECT_NE(doctor->patient(), patient.get());

  // The exit: the patient walks through the trigger and is paid for.
  PLAudio::AudioManager* audio = PLCore::Bootstrap::Instance()->GetAudioManager();
  ASSERT_NE(audio, nullptr);
  engine::AudioSource* mainChannel = audio->GetChannelAudioSource(ProjectAudioChannels::CHANNEL_MAIN);
  ASSERT_NE(mainChannel, nullptr);
  const PLAudio::AudioSoundList* sounds = audio->GetAudioSoundList();
  ASSERT_NE(sounds, nullptr);
  const int32_t payment = static_cast<int32_t>(Upgrades().GetBenefit(UpgradeType::PRICE, false));
  EXPECT_EQ(payment, 5) << "price benefit at level 1";

  std::vector<ExitSeen> seen;
  exitWitness_->onPatient = [&](Patient& entered) {
    ASSERT_EQ(&entered, patient.get()) << "no other patient is out yet";
    const uint64_t frame = engine::Time::frameCount();
    seen.push_back({frame, Money(), XPManager::Instance()->CurrentXP(), entered.splineDelta(),
                    mainChannel->isPlaying() && mainChannel->clip().get() == sounds->Coin.audioClip.get(),
                    !pulses_.empty() && pulses_.back().frame == frame &&
                        pulses_.back().type == static_cast<int32_t>(PLHaptics::Haptics::HapticsManager::HapticType::HEAVY)});
  };
  int64_t moneyBefore = 0;
  int32_t experienceBefore = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!seen.empty()) return true;
        moneyBefore = Money();
        experienceBefore = XPManager::Instance()->CurrentXP();
        return false;
      },
      kMinute));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].money, moneyBefore + payment);
  EXPECT_EQ(seen[0].experience, experienceBefore + payment);
  EXPECT_TRUE(seen[0].coinPlaying) << "the coin sound on the main channel";
  EXPECT_TRUE(seen[0].heavyPulseThisFrame) << "a heavy vibration";
  EXPECT_LT(seen[0].exitPathShare, kArrived) << "the exit lies before the end of the exit path";
  EXPECT_TRUE(ObjectAt(*patient->sceneObject(), "MoneyVFX").activeSelf()) << "the money effect shows";
  EXPECT_EQ(TextAt(Hud(), "Bank/Money"),
            "$" + std::to_string(Money()));

  // The end of the exit path: the patient is removed in the frame it passes 97 %.
  float previousShare = seen[0].exitPathShare;
  float lastShare = previousShare;
  int framesAlive = 0;
  while (patient && framesAlive < kMinute) {
    EXPECT_LT(patient->splineDelta(), kArrived) << "still there past 97 %";
    previousShare = lastShare;
    lastShare = patient->splineDelta();
    Step();
    ++framesAlive;
  }
  EXPECT_FALSE(patient) << "never removed";
  const float lastStep = lastShare - previousShare;
  EXPECT_GE(lastShare + lastStep * 1.01f, kArrived) << "removed before reaching 97 %";
  EXPECT_EQ(seen.size(), 1u) << "paid for once";
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(DoorToDoor, PatientsOfEverySpecialtyAreTreatedAndPaidForInTheirRooms) {
  engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(UpgradeType::HOSPITAL_SIZE), 3);
  Start();
  Step();
  const std::vector<Doctor*> doctors = HospitalManager::RegisteredInstance()->GetDoctors();
  ASSERT_EQ(doctors.size(), 3u);
  // The rooms open in this order, and new patients take the doctors' specialties in turn.
  const Specialty order[] = {Specialty::BIG_HEAD, Specialty::HULKINGS_DISEASE, Specialty::LOW_POWER};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(doctors[i]->speciality(), order[i]);
  Queue* queue = world().FindFirstObjectOfType<Queue>();
  ASSERT_TRUE(StepUntil([&] { return queue->patients().size() >= 3; }, 10));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(queue->patients()[i]->ailment(), order[i]);

  int paid[3] = {};
  exitWitness_->onPatient = [&](Patient& patient) { ++paid[static_cast<int>(patient.ailment())]; };
  StepSeconds(180.0f);
  // A cure animation the patient cannot play would keep its doctor busy for good.
  for (int i = 0; i < 3; ++i) EXPECT_GE(paid[i], 3) << "specialty " << i;
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace stories
