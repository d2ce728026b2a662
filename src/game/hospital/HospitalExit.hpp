#pragma once
// The trigger volume at the way out. Every patient that walks into it shows its
// money effect and is paid for (money and experience), with the coin sound and a
// heavy vibration. Only healed patients on their exit path come this way.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"

class Patient;

class HospitalExit : public engine::Behaviour {
  ENGINE_OBJECT(HospitalExit, engine::Behaviour)
 public:
  // After each patient has been paid for; the idle-income meter counts these.
  static inline engine::Event<> PatientPaid;

  void OnTriggerEnter(engine::Collider& other) override;
  // What the exit does for one patient: its money effect, the income and experience,
  // a heavy vibration and the coin sound; the patient counts as paid for.
  static void PayFor(Patient& patient);

 private:
  static void PlayCoinSound();
  static void Vibrate();
};
