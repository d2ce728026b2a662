#pragma once
// The hospital's level and experience over an authored level table, kept in the
// settings store ("CURRENT_LEVEL", "CURRENT_XP"). Reaching the level's target only
// shows the level-up button; pressing it levels up and announces the reward through
// the gameplay kit's experience broadcasts.
#include <cstdint>
#include <string_view>

#include "engine/core/Asset.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/kit/gameplay/ExpData.hpp"

class XPManager : public PLCore::Utils::MonoSingleton<XPManager> {
  ENGINE_OBJECT(XPManager, PLCore::Utils::MonoSingleton<XPManager>)
 public:
  static constexpr std::string_view CURRENT_LEVEL = "CURRENT_LEVEL";
  static constexpr std::string_view CURRENT_XP = "CURRENT_XP";

  int32_t Level() const { return m_level; }
  int32_t CurrentXP() const { return m_currentXP; }
  int32_t MaxLevel() const { return m_maxLevel; }
  // Experience at which the level-up becomes available.
  int32_t CurrentXPTarget() const { return m_currentXPTarget; }
  // Progress within the level, not clamped. A level whose span of experience is 0
  // (the last one when experience accumulates) reads 1 once its target is reached, else 0.
  float CurrentXPNormalized() const;

  // Loads the stored level and experience (0 each when absent).
  void Init() override;
  // A level outside the table is clamped into it, with a warning.
  void Init(int32_t level, int32_t currentXP);
  // Adds experience, shows the button when the target is reached, announces and stores it.
  void GiveXP(int32_t xp);
  // Bound to the level-up button: next level, experience back to 0, reward announced.
  void OnLevelUpPressed();
  // Adds experience only; true when it reached the target. Nothing is stored or sent.
  bool GiveXPInternal(int32_t xp);
  // Reward of the current level's entry; the argument is not used.
  int32_t GetReward(int32_t level) const;
  const PLGameplay::ExpData* GetExperience() const { return m_xpData.get(); }

  void SetButton(engine::SceneObject* button) { m_button = engine::Ref<engine::SceneObject>(button); }
  engine::SceneObject* Button() const { return m_button.get(); }
  void SetXPData(engine::AssetRef<PLGameplay::ExpData> data) { m_xpData = std::move(data); }
  void SetAccumulativeXP(bool on) { m_accumulativeXP = on; }

  void Reflect(engine::ReflectVisitor& v) override;

 protected:
  // Its own creation hook, empty: the manager registers and sets up on the first Instance().
  void Awake() override {}

 private:
  int32_t EntryCount() const;
  // nextLevelXP of an entry; 0 outside the table.
  int32_t TargetOf(int32_t level) const;
  int32_t RewardOf(int32_t level) const;
  void ShowButton(bool show);

  engine::Ref<engine::SceneObject> m_button;
  engine::AssetRef<PLGameplay::ExpData> m_xpData;
  bool m_accumulativeXP = true;
  int32_t m_level = 0;
  int32_t m_currentXP = 0;
  int32_t m_currentXPTarget = 0;
  int32_t m_lastXPTarget = 0;
  int32_t m_maxLevel = 0;
};
