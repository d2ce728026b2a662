#include "src/kit/gameplay/Experience.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "src/kit/bank/SaturatingMath.hpp"

namespace PLGameplay {

ENGINE_REGISTER(Experience, "PLGameplay.Experience")

void Experience::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_xpData", m_xpData);
  v.Field("m_accumulativeXP", m_accumulativeXP);
}

void Experience::Awake() {
  if (!m_initialized) Init(0, 0);
}

int32_t Experience::EntryCount() const {
  return m_xpData ? static_cast<int32_t>(m_xpData->levelData.size()) : 0;
}

int32_t Experience::TargetOf(int32_t level) const {
  return m_xpData->levelData[static_cast<std::size_t>(level)].nextLevelXP;
}

void Experience::Init(int32_t level, int32_t currentXP) {
  const int32_t entries = EntryCount();
  m_currentXP = currentXP;
  m_maxLevel = entries;
  m_initialized = true;
  if (entries == 0) {
    engine::Log::Error(name(), "Experience table is empty");
    m_level = 0;
    m_currentXPTarget = 0;
    m_lastXPTarget = 0;
    return;
  }
  // A stored level may be outside a table that has since changed; it must not index past it.
  const int32_t clamped = std::clamp(level, 0, entries - 1);
  if (clamped != level) engine::Log::Error(name(), "Experience level {} is outside the table of {} levels", level, entries);
  m_level = clamped;
  m_currentXPTarget = TargetOf(m_level);
  m_lastXPTarget = m_level >= 1 ? TargetOf(m_level - 1) : 0;
}

bool Experience::GiveXP(int32_t xp) {
  // The table may have been swapped for a shorter one since Init.
  if (m_level >= m_maxLevel || m_level >= EntryCount()) return false;
  m_currentXP = SaturatingAdd(m_currentXP, xp);
  if (m_currentXP < m_currentXPTarget) return false;
  if (!m_accumulativeXP) m_currentXP = SaturatingSub(m_currentXP, m_currentXPTarget);
  m_level += 1;
  if (m_level >= EntryCount()) m_level = EntryCount() - 1;
  m_lastXPTarget = m_currentXPTarget;
  m_currentXPTarget = TargetOf(m_level);
  return true;
}

int32_t Experience::GetReward(int32_t /*level*/) const {
  if (m_level >= EntryCount()) return 0;
  return m_xpData->levelData[static_cast<std::size_t>(m_level)].reward;
}

float Experience::CurrentXPNormalized() const {
  const int64_t gathered = m_accumulativeXP ? int64_t{m_currentXP} - m_lastXPTarget : m_currentXP;
  const int64_t span = m_accumulativeXP ? int64_t{m_currentXPTarget} - m_lastXPTarget : m_currentXPTarget;
  // The last level repeats its target, so its span is 0: the bar is full there.
  if (span == 0) return 1.0f;
  return static_cast<float>(gathered) / static_cast<float>(span);
}

}  // namespace PLGameplay
