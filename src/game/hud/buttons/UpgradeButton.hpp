#pragma once
// One upgrade track's button: the next level's price, where the track stands, a
// greyed overlay while it cannot be bought, "MAX" at the track's cap and a
// first-time hint while the track is at level 1 and affordable. Every number and
// decision comes from the upgrade manager; the button refreshes on every balance
// broadcast and every upgrade of any track, and has no per-frame work.
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "src/game/economy/UpgradeManager.hpp"

class UpgradeButton : public engine::Behaviour {
  ENGINE_OBJECT(UpgradeButton, engine::Behaviour)
 public:
  using UpgradeType = UpgradeManager::UpgradeType;

  static constexpr std::string_view ANIM_BUTTONPRESSED = "ButtonPressed";
  static constexpr std::string_view ANIM_BUTTONIDLE = "ButtonIdle";
  static constexpr std::string_view MAX_TEXT = "MAX";
  // How long the press effect's clone lives.
  static constexpr float VFX_LIFETIME = 1.0f;

  // Labels, overlay and hint from the current economy.
  void Config();
  // Bound to the button's click: buys one level when it can be bought.
  void OnButtonPress();
  bool CanAfford() const;
  bool IsAtLevelCap() const;
  void SetMaxLevelVisual();
  // The hint shows at level exactly 1 only.
  void ShowFTUE();
  void MoneyChanged(int64_t money);
  void HandleUpgrade(UpgradeType type, int32_t level);

  UpgradeType Type() const { return m_type; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void SetOverlay(bool on);
  void SetLabel(const engine::Ref<engine::Text>& label, const char* name, std::string text);
  void WriteLevelLabel(const UpgradeManager& upgrades);
  void Play(std::string_view state);

  UpgradeType m_type = UpgradeType::HOSPITAL_SIZE;
  engine::Ref<engine::Text> m_cost;
  engine::Ref<engine::Text> m_level;
  engine::Ref<engine::SceneObject> m_greyedOut;
  engine::Ref<engine::SceneObject> m_vfx;
  engine::Ref<engine::SceneObject> m_ftue;
  engine::Ref<PLCore::UI::UIAnimator> m_anim;
};
