/*
 * Start writes the two bound labels and rests the needle; from then on Update reads one normalised
 * value per frame and hands it to the bar, the needle and the gauge. Each of these references may
 * be unset and is then skipped without a message.
 */
#include "src/game/hud/gauges/Speedometre.hpp"

#include <string>

#include "src/framework/core/format/NumberFormat.hpp"
#include "src/game/economy/UpgradeManager.hpp"

ENGINE_REGISTER(Speedometre, "Speedometre")

namespace {

void SetLabel(const engine::Ref<engine::Text>& label, float value) {
  if (engine::Text* text = label.get()) text->SetText(PLCore::Format::Float(value));
}

}  // namespace

void Speedometre::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_animArrow", m_animArrow);
  v.Field("m_bar", m_bar);
  v.Field("m_gauage", m_gauage);
  v.Field("m_minSpeed", m_minSpeed);
  v.Field("m_maxSpeed", m_maxSpeed);
}

void Speedometre::Start() {
  // Placed before the manager is looked up, so the needle rests at the left end even when there is
  // none.
  PlaceNeedle(0.0f);
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades) return;
  SetLabel(m_minSpeed, upgrades->GetMinSpeed());
  SetLabel(m_maxSpeed, upgrades->GetMaxSpeed());
}

void Speedometre::Update() {
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades) return;
  const float normalised = upgrades->GetNormalisedTapMult();
  if (engine::Image* bar = m_bar.get()) bar->SetFillAmount(normalised);
  PlaceNeedle(normalised);
  if (PLCore::UI::UIAnimator* gauge = m_gauage.get()) {
    // Static, so the two strings are built once and not on every frame.
    static const std::string kFull(ANIM_FULLSPEED);
    static const std::string kLow(ANIM_LOWSPEED);
    // Asked again every frame without the already-playing test: the state restarts each frame.
    gauge->PlayAnimation(normalised > FULL_SPEED_THRESHOLD ? kFull : kLow, {}, 0.0f, false);
  }
}

void Speedometre::PlaceNeedle(float normalised) {
  engine::Animator* needle = m_animArrow.get();
  if (!needle) return;
  // Asked for every frame, so the name is hashed once, here.
  constexpr int32_t kHash = engine::AnimatorStringToHash(ANIM_ARROW);
  // The value is passed as the position within the animation, not as a speed: 0.5 puts the needle
  // in the middle of its sweep.
  needle->PlayHashed(kHash, ANIM_ARROW, engine::Animator::kAnyLayer, normalised);
}
