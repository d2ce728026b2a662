/*
 * Opens rooms from the front of the list at start and after each hospital-size upgrade, working
 * out the count afresh from the current benefit each time, so repeating a pass leaves open rooms
 * as they are.
 */
#include "src/game/hospital/Hospital.hpp"

#include "src/game/economy/FloatTruncation.hpp"
#include "src/game/hospital/Upgrade.hpp"

ENGINE_REGISTER(Hospital, "Hospital")

void Hospital::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_upgrades", m_upgrades, engine::Required);
}

void Hospital::SetRooms(std::vector<engine::SceneObject*> rooms) { m_upgrades.assign(rooms.begin(), rooms.end()); }

void Hospital::Start() {
  UpgradeManager::Upgraded.Add(this, &Hospital::HandleUpgraded);
  ConfigRooms(false);
}

void Hospital::OnDestroy() { UpgradeManager::Upgraded.Remove(this, &Hospital::HandleUpgraded); }

void Hospital::HandleUpgraded(UpgradeManager::UpgradeType type, int32_t /*level*/) {
  if (type == UpgradeManager::UpgradeType::HOSPITAL_SIZE) ConfigRooms(true);
}

void Hospital::ConfigRooms(bool unlocked) {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades) return;
  const int32_t size = TruncateTowardZero<int32_t>(upgrades->GetBenefit(UpgradeManager::UpgradeType::HOSPITAL_SIZE, false));
  // Wide, so the smallest benefit cannot overflow; a benefit below 2 opens no room.
  const int64_t open = int64_t{size} - 1;
  // A benefit of 3.7 truncates to 3 and opens 2 rooms, indices 0 and 1; the list's size caps a
  // larger benefit.
  for (int64_t i = 0; i < open && i < static_cast<int64_t>(m_upgrades.size()); ++i) {
    engine::SceneObject* room = m_upgrades[static_cast<std::size_t>(i)].get();
    if (!room) continue;
    // Read before activating, as afterwards every room would look open and none would show its
    // effect.
    const bool wasOpen = room->activeSelf();
    room->SetActive(true);
    if (!unlocked || wasOpen) continue;
    if (Upgrade* upgrade = room->GetComponent<Upgrade>()) upgrade->PuffOfSmoke();
  }
}
