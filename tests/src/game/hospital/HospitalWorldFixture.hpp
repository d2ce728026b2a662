#pragma once
// A headless hospital over the real manager: the upgrade tracks (price 7.9, hospital
// size 1.9 + 1 per level, unlock at level 3, speed benefit as the test sets it, no
// taps), the bank, the hospital experience, and the framework services the exit and
// the transition pop-up use (save store, canvas for pop-ups, a three-group mixer
// whose sound list has its own Coin and Pop clips, a haptics back end that records).
// A session is one run of the game; a restart is a new session over the same
// settings store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/HapticsBase.hpp"
#include "src/framework/audio/HapticsManager.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/popups/CoreUI.hpp"
#include "src/framework/core/popups/CoreUIInterface.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/gameplay/ExpData.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hospital/Queue.hpp"
#include "tests/support/TestWorld.hpp"

namespace hospital_world_tests {

using Specialty = Doctor::Specialty;
using Type = UpgradeManager::UpgradeType;

inline constexpr int32_t kPayment = 7;  // the price benefit 7.9, truncated
inline constexpr int32_t kUnlockLevel = 3;
inline const engine::Vec3 kSpawnPoint{0, 0, -30};

inline engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Master, Music and the sound-effect group: channels 0 to 2.
class SoundsOnly : public PLAudio::AudioManager::IDelegate {
 public:
  SoundsOnly() {
    std::string error;
    mixer = engine::AudioMixer::Create({{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}}, {}, &error);
    sounds = std::make_shared<PLAudio::AudioSoundList>();
    sounds->Coin.audioClip = engine::AudioClip::Create("Coin", std::vector<float>(22050, 0.1f), 1, 44100);
    sounds->Pop.audioClip = engine::AudioClip::Create("Pop", std::vector<float>(4410, 0.1f), 1, 44100);
  }
  engine::AudioMixer* GetAudioMixer() override { return mixer.get(); }
  const engine::AudioMixerSnapshot* GetAllSnapshot() override { return nullptr; }
  const engine::AudioMixerSnapshot* GetNoneSnapshot() override { return nullptr; }
  const engine::AudioMixerSnapshot* GetMusicSnapshot() override { return nullptr; }
  const engine::AudioMixerSnapshot* GetSFXSnapshot() override { return nullptr; }
  PLAudio::AudioSoundList* GetAudioSoundList() override { return sounds.get(); }

  std::shared_ptr<engine::AudioMixer> mixer;
  std::shared_ptr<PLAudio::AudioSoundList> sounds;
};

// Notes every vibration type it is asked for.
class RecordingHaptics : public PLHaptics::Haptics::HapticsBase {
 public:
  explicit RecordingHaptics(std::vector<int32_t>* types) : types_(types) {}
  bool IsSupported() override { return true; }
  void Trigger(int32_t type) override { types_->push_back(type); }

 private:
  std::vector<int32_t>* types_;
};

// One run of the game: a fresh world with the services start-up would create.
struct Session {
  explicit Session(std::vector<int32_t>* vibrations) {
    save.Initialise(nullptr);
    engine::SceneObject* canvasObject = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*canvasObject);
    canvas = canvasObject->AddComponent<engine::Canvas>();
    auto* uiInterface = engine::SceneObject::Create("CoreUIInterface")->AddComponent<PLCore::Interface::CoreUIInterface>();
    uiInterface->Configure(nullptr, nullptr, canvas);
    coreUI.Initialise(uiInterface);
    PLCore::Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, &coreUI, nullptr);
    audio.Initialise(&sounds);
    PLCore::Umbrella::Instance().InitialiseAudioUmbrella(&audio);
    auto* haptics = engine::SceneObject::Create("Haptics")->AddComponent<PLHaptics::Haptics::HapticsManager>();
    haptics->Initialise(std::make_unique<RecordingHaptics>(vibrations));
    PLCore::Umbrella::Instance().InitialiseHapticsUmbrella(haptics);
    StartEconomy();
    manager = engine::SceneObject::Create("HospitalManager")->AddComponent<HospitalManager>();
    manager->Configure(engine::Resources::Load("Hospital/Big")->GetComponent<Hospital>(),
                       {{Specialty::BIG_HEAD, {0, 0, 1, 1}}, {Specialty::LOW_POWER, {1, 1, 0, 1}}});
  }

  void StartEconomy() {
    auto* upgrades = engine::SceneObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    upgrades->SetTrackSettings(Type::HOSPITAL_SIZE, Track(1, 1.9f, 1.0f));
    upgrades->SetTrackSettings(Type::PRICE, Track(1, 7.9f, 0.0f));
    upgrades->SetTrackSettings(Type::SPEED, Track(1, 1.0f, 0.0f));
    upgrades->SetTapTuning(0.05f, 0.05f, 1.0f, 1.0f, 100.0f);
    upgrades->SetLevels(kUnlockLevel, 0);
    UpgradeManager::Instance();
    auto* xp = engine::SceneObject::Create("XPManager")->AddComponent<XPManager>();
    xp->SetButton(engine::SceneObject::Create("LevelUpButton"));
    xp->SetXPData(engine::Resources::LoadAsset<PLGameplay::ExpData>("Hospital/Levels"));
    XPManager::Instance();
    PLGameplay::SimpleBank::Instance();
  }

  static UpgradeManager::TrackSettings Track(float cost, float benefit, float benefitMult) {
    UpgradeManager::TrackSettings t;
    t.cost = {cost, 0.0f};
    t.benefit = {benefit, benefitMult};
    return t;
  }

  testing_support::TestWorld world;
  PLCore::SaveData::SaveDataManager save;
  PLCore::UI::CoreUI coreUI;
  engine::Canvas* canvas = nullptr;
  SoundsOnly sounds;
  PLAudio::AudioManager audio;
  HospitalManager* manager = nullptr;
};

class HospitalWorldTest : public ::testing::Test {
 protected:
  HospitalWorldTest() {
    Store().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    session = std::make_unique<Session>(&vibrations);
  }
  ~HospitalWorldTest() override {
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump(engine::LogLevel::Warning);
    session.reset();
    engine::Resources::Clear();
  }

  // The game closes and starts again over the same settings store.
  void Restart() {
    session.reset();
    session = std::make_unique<Session>(&vibrations);
  }
  void Step(int frames = 1) { session->world.Step(frames); }
  void StepSeconds(float seconds) { session->world.StepSeconds(seconds); }
  HospitalManager& Manager() { return *session->manager; }

  // The speed benefit at the stored level; with no taps it is the speed factor.
  static void SetSpeedFactor(float factor) {
    UpgradeManager::Instance()->SetTrackSettings(Type::SPEED, Session::Track(1, factor, 0.0f));
  }

  // The queue at the origin with its spawn point 30 units behind.
  Queue* MakeQueue(int32_t maxPatients = 20, float startSpawnTime = 2.0f) {
    engine::SceneObject* object = engine::SceneObject::Create("Queue");
    engine::SceneObject* spawnPoint = engine::SceneObject::Create("Spawn point", object);
    spawnPoint->transform()->SetPosition(kSpawnPoint);
    Queue* queue = object->AddComponent<Queue>();
    queue->Configure(spawnPoint->transform(), PatientTemplate(), maxPatients, startSpawnTime);
    return queue;
  }
  static Patient* PatientTemplate() { return engine::Resources::Load("Prefabs/Patient")->GetComponent<Patient>(); }
  // A doctor with no paths and no animations; it registers as it starts.
  static Doctor* MakeDoctor(Specialty specialty) {
    Doctor* doctor = engine::SceneObject::Create("Doctor")->AddComponent<Doctor>();
    doctor->SetSpeciality(specialty);
    return doctor;
  }
  // A patient that never joins the line, far from it: keeps a doctor busy for good.
  static void MakeBusy(Doctor* doctor) {
    Patient* stray = engine::Instantiate(PatientTemplate());
    stray->transform()->SetPosition({100, 0, 100});
    stray->Called();
    doctor->GivePatient(stray);
  }
  static std::vector<Specialty> Ailments(const Queue* queue) {
    std::vector<Specialty> ailments;
    // Every clone stays a child of the queue, called or not, in creation order.
    const engine::SceneObject* object = queue->sceneObject();
    for (std::size_t i = 0; i < object->childCount(); ++i)
      if (const Patient* patient = object->child(i)->GetComponent<Patient>()) ailments.push_back(patient->ailment());
    return ailments;
  }
  static Patient* Newest(const Queue* queue) { return queue->patients().empty() ? nullptr : queue->patients().back().get(); }
  static Hospital* OpenSmallHospital() {
    return engine::Instantiate(engine::Resources::Load("Hospital/Small"))->GetComponent<Hospital>();
  }
  // The hospital-size level as stored, then the upgrade event as a purchase sends it.
  static void UpgradeHospitalSizeTo(int32_t level) {
    Store().SetInt(UpgradeManager::LevelKey(Type::HOSPITAL_SIZE), level);
    UpgradeManager::SendUpgraded(Type::HOSPITAL_SIZE, level);
  }

  engine::LogCapture log;
  std::vector<int32_t> vibrations;
  std::unique_ptr<Session> session;
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace hospital_world_tests
