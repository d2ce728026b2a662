/*
 * Config is the one refresh path: Start, MoneyChanged and HandleUpgrade all end there, and it
 * reads the upgrade manager anew each time instead of keeping a copy of cost or level. A press
 * runs the other way: OnButtonPress checks, plays its feedback and asks the manager for the
 * upgrade, but redraws no label itself. The new numbers reach the button through the broadcasts
 * bound in Awake.
 */
#include "src/game/hud/buttons/UpgradeButton.hpp"

#include <string>
#include <utility>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/bank/SimpleBank.hpp"

ENGINE_REGISTER(UpgradeButton, "UpgradeButton")

void UpgradeButton::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_type", m_type);
  v.Field("m_cost", m_cost);
  v.Field("m_level", m_level);
  v.Field("m_greyedOut", m_greyedOut);
  v.Field("m_vfx", m_vfx);
  v.Field("m_ftue", m_ftue);
  v.Method("OnButtonPress", &UpgradeButton::OnButtonPress);
}

void UpgradeButton::Awake() {
  UpgradeManager::Upgraded.Add(this, &UpgradeButton::HandleUpgrade);
  PLGameplay::SimpleBank::MoneyValueChanged.Add(this, &UpgradeButton::MoneyChanged);
  m_anim = engine::Ref<PLCore::UI::UIAnimator>(GetComponent<PLCore::UI::UIAnimator>());
  // Needs m_anim from the line above; without an animator Play only logs an error.
  Play(ANIM_BUTTONIDLE);
}

void UpgradeButton::Start() { Config(); }

void UpgradeButton::OnDestroy() {
  // The events are static and outlive a single button, so both bindings made in Awake are undone
  // here with the same object and method pairs.
  UpgradeManager::Upgraded.Remove(this, &UpgradeButton::HandleUpgrade);
  PLGameplay::SimpleBank::MoneyValueChanged.Remove(this, &UpgradeButton::MoneyChanged);
}

void UpgradeButton::MoneyChanged(int64_t /*money*/) { Config(); }

void UpgradeButton::HandleUpgrade(UpgradeType /*type*/, int32_t /*level*/) { Config(); }

bool UpgradeButton::CanAfford() const {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  // Without a manager the answer is false, which also makes OnButtonPress refuse the press.
  return upgrades && upgrades->CanAfford(m_type);
}

bool UpgradeButton::IsAtLevelCap() const {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  return upgrades && upgrades->IsAtLevelCap(m_type);
}

void UpgradeButton::Config() {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades) return;
  // A capped track keeps its hint as it was.
  if (IsAtLevelCap()) {
    SetMaxLevelVisual();
    return;
  }
  const bool affordable = CanAfford();
  // Being affordable is not enough for the hint: ShowFTUE still tests the level. Too little money
  // hides it at once, whatever the level.
  if (affordable) {
    ShowFTUE();
  } else if (engine::SceneObject* hint = m_ftue.get()) {
    hint->SetActive(false);
  }
  SetOverlay(!affordable);
  SetLabel(m_cost, "m_cost", "$" + PLCore::Format::Integer(upgrades->GetCost(m_type)));
  WriteLevelLabel(*upgrades);
}

void UpgradeButton::WriteLevelLabel(const UpgradeManager& upgrades) {
  // Each case writes its own wording, since the tracks measure different things; the size and
  // speed tracks show a benefit as a decimal number.
  switch (m_type) {
    case UpgradeType::HOSPITAL_SIZE:
      SetLabel(m_level, "m_level", "Size: " + PLCore::Format::Float(upgrades.GetBenefit(m_type, false)));
      return;
    case UpgradeType::PRICE:
      // The price track shows its level, not its benefit.
      SetLabel(m_level, "m_level", "Level: " + PLCore::Format::Integer(upgrades.GetLevel(m_type)));
      return;
    case UpgradeType::SPEED:
      SetLabel(m_level, "m_level", "x" + PLCore::Format::Float(upgrades.GetBenefit(m_type, false)));
      return;
  }
}

void UpgradeButton::SetMaxLevelVisual() {
  SetLabel(m_level, "m_level", std::string(MAX_TEXT));
  SetLabel(m_cost, "m_cost", std::string(MAX_TEXT));
  // Switched on directly, without asking about money: a capped track stays grey however rich the
  // player is.
  if (engine::SceneObject* overlay = m_greyedOut.get()) overlay->SetActive(true);
}

void UpgradeButton::ShowFTUE() {
  engine::SceneObject* hint = m_ftue.get();
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!hint || !upgrades) return;
  // The result of the test is passed on, so reaching level 2 also hides a hint that was showing.
  hint->SetActive(upgrades->GetLevel(m_type) == 1);
}

void UpgradeButton::OnButtonPress() {
  // Asked again at the press, so the purchase does not depend on what the overlay last showed.
  if (!CanAfford() || IsAtLevelCap()) return;
  const engine::SceneObject* effect = m_vfx.get();
  if (!effect) return;
  Play(ANIM_BUTTONPRESSED);
  // The clone keeps the template's local placement under the button.
  if (engine::SceneObject* clone = engine::Instantiate(effect, sceneObject(), false))
    engine::World::Current()->Destroy(clone, VFX_LIFETIME);
  // The upgrade comes last, after the press animation and the effect have been started.
  if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->Upgrade(m_type);
}

void UpgradeButton::SetOverlay(bool on) {
  if (engine::SceneObject* overlay = m_greyedOut.get()) overlay->SetActive(on);
}

// The name serves only the error message, which tells the missing reference apart from the
// button's other label.
void UpgradeButton::SetLabel(const engine::Ref<engine::Text>& label, const char* name, std::string text) {
  engine::Text* target = label.get();
  if (!target) {
    engine::Log::Error("UpgradeButton", "{} is not set on '{}'", name, sceneObject()->Path());
    return;
  }
  target->SetText(std::move(text));
}

void UpgradeButton::Play(std::string_view state) {
  PLCore::UI::UIAnimator* anim = m_anim.get();
  if (!anim) {
    engine::Log::Error("UpgradeButton", "no UIAnimator on '{}'", sceneObject()->Path());
    return;
  }
  anim->PlayAnimation(std::string(state), {}, 0.0f, false);
}
