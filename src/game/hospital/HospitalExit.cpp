/*
 * Settles the account of a patient that enters the trigger, running effect, income, event,
 * vibration and sound in one static function that the hospital swap also calls for healed patients
 * not yet paid for.
 */
#include "src/game/hospital/HospitalExit.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/physics/Collider.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hospital/Patient.hpp"

ENGINE_REGISTER(HospitalExit, "HospitalExit")

namespace {
const bool kResetRegistered = (engine::StaticState::OnReset([] { HospitalExit::PatientPaid.Clear(); }), true);
}  // namespace

void HospitalExit::OnTriggerEnter(engine::Collider& other) {
  // Colliders whose object carries no Patient are ignored.
  if (Patient* patient = other.sceneObject()->GetComponent<Patient>()) PayFor(*patient);
}

void HospitalExit::PayFor(Patient& patient) {
  patient.PlayVFX();
  // The mark keeps the hospital swap from paying again for a patient that is still in the scene
  // after passing the exit.
  patient.MarkPaidFor();
  // Income is credited before the event is raised, so listeners already see the new totals.
  if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->HandlePatientCured();
  if (PatientPaid.HasListeners()) PatientPaid.Invoke();
  Vibrate();
  PlayCoinSound();
}

void HospitalExit::Vibrate() {
  // Before start-up has created the haptics service there is nothing to vibrate with.
  if (!PLCore::Umbrella::Instance().Haptics()) return;
  PLCore::Plimso::TriggerHaptics(PLCore::Plimso::HapticType::HEAVY);
}

void HospitalExit::PlayCoinSound() {
  // Before start-up has created the audio manager there is nothing to play the sound with.
  PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio();
  PLAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
  if (!sounds) return;
  PLCore::Plimso::PlaySFX(&sounds->Coin, 0, true, false, {}, ProjectAudioChannels::CHANNEL_MAIN, 1.0f);
}
