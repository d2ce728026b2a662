#pragma once
// A headless world with the patient and doctor templates of data/, a stand-in for
// the hospital manager's roster, and helpers that read the animators' states.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/HospitalRoster.hpp"
#include "src/game/hospital/Patient.hpp"
#include "tests/support/TestWorld.hpp"

namespace hospital_tests {

using Specialty = Doctor::Specialty;

inline const engine::Color kBigHeadColour{0, 0, 1, 1};
inline const engine::Color kHulkColour{0, 1, 0, 1};
inline const engine::Color kLowPowerColour{1, 1, 0, 1};

// Colours per specialty as authored on the manager, red for anything else.
class FakeRoster : public HospitalRoster {
 public:
  engine::Color GetDrColour(Specialty specialty) override {
    switch (specialty) {
      case Specialty::BIG_HEAD: return kBigHeadColour;
      case Specialty::HULKINGS_DISEASE: return kHulkColour;
      case Specialty::LOW_POWER: return kLowPowerColour;
    }
    return DEFAULT_COLOUR;
  }
  void RegisterDoctor(Doctor* doctor) override { doctors.push_back(doctor); }
  std::vector<Doctor*> doctors;
};

class HospitalTest : public ::testing::Test {
 protected:
  HospitalTest() {
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    previousLocator = HospitalRoster::SetLocator([this] { return &roster; });
    engine::SettingsStore::Instance().ResetForTests();
    // No taps: the multiplier holds at 1, so the speed factor is the speed benefit.
    UpgradeManager::Instance()->SetTapTuning(0.05f, 0.05f, 1.0f, 1.0f, 100.0f);
    SetSpeedFactor(1.0f);
  }
  ~HospitalTest() override {
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump(engine::LogLevel::Warning);
    HospitalRoster::SetLocator(previousLocator);
    engine::Resources::Clear();
  }

  // The speed benefit of the stored level (0, which gives the starting value).
  static void SetSpeedFactor(float factor) {
    UpgradeManager::TrackSettings speed;
    speed.benefit = {factor, 0.0f};
    UpgradeManager::Instance()->SetTrackSettings(UpgradeManager::UpgradeType::SPEED, speed);
  }

  // A patient cloned under `parent` at a local position, configured like the spawner does.
  Patient* MakePatient(Specialty ailment, engine::SceneObject* parent = nullptr, engine::Vec3 local = {}) {
    engine::SceneObject* object = engine::Instantiate(engine::Resources::Load("Prefabs/Patient"), parent);
    object->transform()->SetLocalPosition(local);
    Patient* patient = object->GetComponent<Patient>();
    patient->Config(ailment);
    return patient;
  }
  Doctor* MakeDoctor(Specialty specialty) {
    // The specialty is first read before the first frame.
    Doctor* doctor = engine::Instantiate(engine::Resources::Load("Prefabs/Doctor"))->GetComponent<Doctor>();
    doctor->SetSpeciality(specialty);
    return doctor;
  }
  // A patient taken out of the line and handed to the doctor, as the manager does.
  Patient* HandOver(Doctor* doctor) {
    Patient* patient = MakePatient(doctor->speciality());
    patient->Called();
    doctor->GivePatient(patient);
    return patient;
  }

  static engine::Animator* AnimatorOf(const Patient* patient) { return patient->animator()->GetAnimator(); }
  static engine::Animator* AnimatorOf(const Doctor* doctor) { return doctor->animator()->GetAnimator(); }
  static bool Shows(const engine::Animator* animator, int32_t layer, std::string_view state) {
    return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
  }
  static float NormalizedTime(const engine::Animator* animator) {
    return animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  }

  testing_support::TestWorld world;
  engine::LogCapture log;
  FakeRoster roster;
  HospitalRoster::Locator previousLocator;
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace hospital_tests
