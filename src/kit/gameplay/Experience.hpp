#pragma once
// The experience model: a level (from 0), a counter and the targets of the level,
// over an authored level table. One GiveXP raises the level at most once; the
// level stops at the table's last entry.
#include <cstdint>

#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"
#include "src/kit/gameplay/ExpData.hpp"

namespace PLGameplay {

class Experience : public engine::Behaviour {
  ENGINE_OBJECT(Experience, engine::Behaviour)
 public:
  int32_t Level() const { return m_level; }
  int32_t CurrentXP() const { return m_currentXP; }
  int32_t MaxLevel() const { return m_maxLevel; }
  // Progress within the level, not clamped. A level whose span of experience is 0
  // (such as the last one when experience accumulates) reads as full: 1.
  float CurrentXPNormalized() const;
  bool IsInitialized() const { return m_initialized; }

  // Loads a state. A level outside the table is clamped into it (logged).
  void Init(int32_t level, int32_t currentXP);
  // True when this call raised the level.
  bool GiveXP(int32_t xp);
  // Reward of the current level's entry; the argument is not used.
  int32_t GetReward(int32_t level) const;

  void SetXPData(engine::AssetRef<ExpData> data) { m_xpData = std::move(data); }
  void SetAccumulativeXP(bool on) { m_accumulativeXP = on; }

  // Created: starts at (0, 0) unless a state was loaded already.
  void Awake() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  int32_t EntryCount() const;
  int32_t TargetOf(int32_t level) const;

  engine::AssetRef<ExpData> m_xpData;
  bool m_accumulativeXP = true;
  bool m_initialized = false;
  int32_t m_level = 0;
  int32_t m_currentXP = 0;
  int32_t m_currentXPTarget = 0;
  int32_t m_lastXPTarget = 0;
  int32_t m_maxLevel = 0;
};

}  // namespace PLGameplay
