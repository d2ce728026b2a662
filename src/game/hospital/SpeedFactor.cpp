#include "src/game/hospital/SpeedFactor.hpp"

#include "src/game/economy/UpgradeManager.hpp"

float HospitalSpeedFactor() {
  // The manager is gone only while the application quits: nothing moves any more then.
  UpgradeManager* upgrades = UpgradeManager::Instance();
  return upgrades ? upgrades->SpeedFactor() : 1.0f;
}
