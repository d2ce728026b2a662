/*
 * Counts experience toward the current level's target and handles the step to the next level.
 * Reaching the target only shows the button; the level rises when it is pressed, which also resets
 * the experience and broadcasts the reward, and UpgradeManager's handler of that broadcast puts
 * the money in the bank. Init must run first, since it sets the level, the table size and the
 * targets the rest compares against.
 */
#include "src/game/economy/XPManager.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/kit/bank/SaturatingMath.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"

ENGINE_REGISTER(XPManager, "XPManager")

namespace {
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

void XPManager::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_button", m_button, engine::Required);
  v.Field("m_xpData", m_xpData, engine::Required);
  v.Field("m_accumulativeXP", m_accumulativeXP);
  v.Method("OnLevelUpPressed", &XPManager::OnLevelUpPressed);
}

int32_t XPManager::EntryCount() const {
  return m_xpData ? static_cast<int32_t>(m_xpData->levelData.size()) : 0;
}

int32_t XPManager::TargetOf(int32_t level) const {
  // Levels outside the table, and a missing table, give 0 instead of an invalid index.
  if (level < 0 || level >= EntryCount()) return 0;
  return m_xpData->levelData[static_cast<std::size_t>(level)].nextLevelXP;
}

int32_t XPManager::RewardOf(int32_t level) const {
  if (level < 0 || level >= EntryCount()) return 0;
  return m_xpData->levelData[static_cast<std::size_t>(level)].reward;
}

float XPManager::CurrentXPNormalized() const {
  const int32_t base = m_accumulativeXP ? m_lastXPTarget : 0;
  // Widened so the subtractions cannot overflow. 150 experience toward a target of 300 reads 0.5
  // from a base of 0, and 50 / 200 = 0.25 from a base of 100. The result is not clamped, so
  // experience beyond the target reads above 1.
  const int64_t gained = int64_t{m_currentXP} - base;
  const int64_t span = int64_t{m_currentXPTarget} - base;
  // A zero span (the last level when experience accumulates) would divide by zero:
  // the bar then reads full exactly when the level-up is available.
  if (span == 0) return gained >= 0 ? 1.0f : 0.0f;
  return static_cast<float>(gained) / static_cast<float>(span);
}

void XPManager::Init() {
  Init(Store().GetInt(CURRENT_LEVEL, 0), Store().GetInt(CURRENT_XP, 0));
}

void XPManager::Init(int32_t level, int32_t currentXP) {
  const int32_t entries = EntryCount();
  if (!m_button) engine::Log::Error(name(), "Level-up button is null");
  if (entries == 0) {
    engine::Log::Error(name(), "Level table is empty");
  } else if (level < 0 || level >= entries) {
    // A stored level can outlive a table that was shortened since; it must not index past it.
    const int32_t clamped = std::clamp(level, 0, entries - 1);
    engine::Log::Warning(name(), "Stored level {} is outside the table of {} levels; using level {}", level, entries,
                         clamped);
    level = clamped;
  }
  m_level = level;
  m_currentXP = currentXP;
  m_maxLevel = entries;
  m_currentXPTarget = TargetOf(m_level);
  m_lastXPTarget = m_level >= 1 ? TargetOf(m_level - 1) : 0;
  PLGameplay::ExperienceManager::SendXPChangedEvent(CurrentXPNormalized());
  // Adding nothing still sets the button, so loaded experience that already meets the target
  // offers the level-up at once.
  GiveXP(0);
}

bool XPManager::GiveXPInternal(int32_t xp) {
  // With an empty table the maximum is 0, so level 0 gains nothing and the button stays hidden.
  if (m_level >= m_maxLevel) return false;
  m_currentXP = PLGameplay::SaturatingAdd(m_currentXP, xp);
  return m_currentXP >= m_currentXPTarget;
}

void XPManager::GiveXP(int32_t xp) {
  const bool available = GiveXPInternal(xp);
  ShowButton(available);
  PLGameplay::ExperienceManager::SendXPChangedEvent(CurrentXPNormalized());
  Store().SetInt(CURRENT_XP, m_currentXP);
}

void XPManager::OnLevelUpPressed() {
  // Has to be taken before the target is replaced two lines down.
  m_lastXPTarget = m_currentXPTarget;
  m_level += 1;
  m_currentXPTarget = TargetOf(std::min(m_level, m_maxLevel - 1));
  // The last level repeats: its target and reward are paid again on every further level-up.
  if (m_level >= m_maxLevel) m_level = std::max(m_maxLevel - 1, 0);
  // Any surplus is dropped: 340 against a target of 300 starts the next level at 0.
  m_currentXP = 0;
  Store().SetInt(CURRENT_LEVEL, m_level);
  Store().SetInt(CURRENT_XP, m_currentXP);
  PLGameplay::ExperienceManager::SendXPChangedEvent(CurrentXPNormalized());
  // The reward is that of the level just reached. In a table of 3, a press at level 2 steps to 3,
  // falls back to 2 and pays entry 2.
  PLGameplay::ExperienceManager::SendLevelUpEvent(m_level, RewardOf(std::min(m_level, m_maxLevel)));
  ShowButton(false);
}

int32_t XPManager::GetReward(int32_t /*level*/) const { return RewardOf(m_level); }

void XPManager::ShowButton(bool show) {
  if (engine::SceneObject* button = m_button.get()) button->SetActive(show);
}
