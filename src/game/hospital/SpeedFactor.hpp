#pragma once
// The tap-scaled speed benefit that patients and doctors move and animate by,
// read afresh at every use. Inline: every patient and doctor asks every frame.
#include "src/game/economy/UpgradeManager.hpp"

inline float HospitalSpeedFactor() {
  // The manager is gone only while the application quits: nothing moves any more then.
  UpgradeManager* upgrades = UpgradeManager::Instance();
  return upgrades ? upgrades->SpeedFactor() : 1.0f;
}
