#pragma once
// A hospital layout: its treatment rooms, in opening order. Rooms open as the
// hospital-size benefit grows and never close again; a room that opens because of
// an upgrade shows its opening effect, rooms open at start appear silently.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/game/economy/UpgradeManager.hpp"

class Hospital : public engine::Behaviour {
  ENGINE_OBJECT(Hospital, engine::Behaviour)
 public:
  // Opens the first (benefit truncated − 1) rooms; with `unlocked`, a room that was
  // closed shows its effect as it opens.
  void ConfigRooms(bool unlocked);
  // Handler of UpgradeManager::Upgraded.
  void HandleUpgraded(UpgradeManager::UpgradeType type, int32_t level);

  // Scene set-up, for content made in code.
  void SetRooms(std::vector<engine::SceneObject*> rooms);
  const std::vector<engine::Ref<engine::SceneObject>>& rooms() const { return m_upgrades; }

  void Reflect(engine::ReflectVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> m_upgrades;
};
