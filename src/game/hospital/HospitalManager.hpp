#pragma once
// The hospital's scene singleton. Every frame it offers the patient at the front of
// the queue to the first free doctor of the patient's ailment; it keeps the doctors
// on duty in registration order, gives each specialty its body colour, and replaces
// the small hospital with the big one for good when the hospital-size track unlocks
// it (or one frame after start when it was unlocked in an earlier run).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/HospitalRoster.hpp"

class Hospital;
class Patient;
class Queue;

class HospitalManager : public PLCore::Utils::MonoSingleton<HospitalManager>, public HospitalRoster {
  ENGINE_OBJECT(HospitalManager, PLCore::Utils::MonoSingleton<HospitalManager>)
 public:
  // The body colour of one specialty.
  struct ColourConfig {
    Doctor::Specialty specialty = Doctor::Specialty::BIG_HEAD;
    engine::Color colour{1, 1, 1, 1};
    void Reflect(engine::ReflectVisitor& v) {
      v.Field("specialty", specialty);
      v.Field("colour", colour);
    }
  };

  // Key of the one-time flag of the transition pop-up.
  static inline const std::string SEEN_NEW_HOSPTIAL = "seen_hospital";
  static constexpr const char* TRANSITION_POPUP_PATH = "Prefabs/Popups/PopUpTransition";
  // Between the unlock and the swap, so the transition pop-up covers it.
  static constexpr float BIG_HOSPITAL_DELAY = 0.3f;
  // How long the effects left where the small hospital's patients stood outlive them.
  static constexpr float SWAP_EFFECT_SECONDS = 2.5f;

  // The last registration wins.
  void RegisterQueue(Queue* queue);
  // Appended without a duplicate check.
  void RegisterDoctor(Doctor* doctor) override;
  // The doctors on duty, in registration order.
  std::vector<Doctor*> GetDoctors() const;
  // The first authored colour of the specialty; opaque red without one.
  engine::Color GetDrColour(Doctor::Specialty specialty) override;
  // The first doctor in registration order that is free and of that specialty.
  Doctor* GetAvailableDoctor(Doctor::Specialty speciality) const;
  // Handler of UpgradeManager::NewWorldUnlocked: the pop-up once, then the swap.
  void HandleNewHospital(UpgradeManager::UpgradeType upgradeType, int32_t level);
  engine::Routine WaitCreateBigHospital();
  // Destroys the first hospital of the scene and clones the big one at the origin.
  // The patients the old layout's doctors had taken go with it: each healed one is
  // paid for as the exit would, and each leaves in a puff of the rooms' opening
  // effect; the patients still in the line wait for the new doctors.
  void CreateBigHospital();

  // Scene set-up, for content made in code.
  void Configure(Hospital* bigHospital, std::vector<ColourConfig> colours);
  Queue* queue() const;
  bool bigHospitalOpened() const { return m_bigHospitalOpened; }
  // Healed patients the swap paid for (they had not reached the exit yet).
  int32_t patientsPaidAtSwap() const { return m_patientsPaidAtSwap; }

  void Init() override {}
  void Reflect(engine::ReflectVisitor& v) override;
  // Runs the start-up check one frame later.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  // Its own creation hook: subscribes to the unlock. The singleton registers and
  // initialises on the first Instance() instead.
  void Awake() override;

 private:
  engine::Routine CheckUnlockedAtStart();
  void MatchWaitingPatient();
  void SendOffPatientsOf(const Hospital& layout);
  // A copy of `effect` shown at `position` for SWAP_EFFECT_SECONDS.
  void ShowEffectAt(const engine::SceneObject* effect, engine::Vec3 position);

  engine::Ref<Hospital> m_bigHospital;
  bool m_bigHospitalOpened = false;
  int32_t m_patientsPaidAtSwap = 0;
  std::vector<ColourConfig> m_drColour;
  engine::Ref<Queue> m_queue;
  std::vector<engine::Ref<Doctor>> m_activeDoctors;
};
