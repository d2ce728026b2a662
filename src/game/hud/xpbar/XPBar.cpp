#include "src/game/hud/xpbar/XPBar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "src/framework/core/format/NumberFormat.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/gameplay/CounterSteps.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"

ENGINE_REGISTER(XPBar, "XPBar")

namespace {

using PLGameplay::ExperienceManager;

using PLGameplay::Approximately;

float Clamp01(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

}  // namespace

void XPBar::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_levelText", m_levelText);
  v.Field("m_nextLevelText", m_nextLevelText);
  v.Field("m_progressImage", m_progressImage, engine::Required);
  v.Field("m_suffix", m_suffix);
  v.Field("m_prefix", m_prefix);
  v.Field("m_valueInterpSpeed", m_valueInterpSpeed);
  v.Field("m_valueDelay", m_valueDelay);
  v.Field("m_stepValue", m_stepValue);
}

void XPBar::Start() {
  m_anim = engine::Ref<PLCore::UI::UIAnimator>(GetComponent<PLCore::UI::UIAnimator>());
  ExperienceManager::XPChanged.Add(this, &XPBar::HandleXPChanged);
  ExperienceManager::LevelUp.Add(this, &XPBar::HandleLevelUp);
  Init();
  StartRoutine(TransitionXPBar());
}

void XPBar::OnDestroy() {
  ExperienceManager::XPChanged.Remove(this, &XPBar::HandleXPChanged);
  ExperienceManager::LevelUp.Remove(this, &XPBar::HandleLevelUp);
}

std::string XPBar::LevelLabel(int32_t levelNumber) const {
  // Both blanks are written even when the prefix or the suffix is empty.
  return m_prefix + " " + PLCore::Format::Integer(levelNumber) + " " + m_suffix;
}

void XPBar::Init() {
  const XPManager* xp = XPManager::Instance();
  if (!xp) return;
  const int32_t level = xp->Level();
  if (engine::Text* label = m_levelText.get()) label->SetText(LevelLabel(level + 1));
  if (engine::Text* label = m_nextLevelText.get()) label->SetText(LevelLabel(level + 2));
  const float progress = xp->CurrentXPNormalized();
  m_value = progress;
  SetValue(progress, false);
}

void XPBar::SetValue(float newValue, bool animate) {
  if (!animate) {
    m_followValue = newValue;
    ShowFill(newValue);
  } else if (Approximately(newValue, m_value)) {
    ShowFill(m_followValue);
  } else {
    // A new glide always starts from the previous target, even when the fill is still short of it.
    m_followValue = m_value;
    ShowFill(m_followValue);
  }
  m_value = newValue;
}

void XPBar::HandleXPChanged(float obj) { SetValue(obj, true); }

void XPBar::HandleLevelUp(int32_t /*obj*/, int32_t /*reward*/) { Init(); }

engine::Routine XPBar::TransitionXPBar() {
  for (;;) {
    PlayBarState(StepTowardsTarget());
    co_await engine::WaitForSeconds{m_valueDelay};
  }
}

float XPBar::StepTowardsTarget() {
  // The kit's bar step: a fall of the target or a distance below one step closes at
  // once, and a divisor below one (which would step infinitely or backwards) too.
  const float shown = Clamp01(PLGameplay::NextBarValue(m_followValue, m_value, m_stepValue, m_valueInterpSpeed));
  m_followValue = shown;
  ShowFill(shown);
  return shown;
}

void XPBar::ShowFill(float fill) {
  engine::Image* image = m_progressImage.get();
  if (!image) {
    engine::Log::Error("XPBar", "m_progressImage is not set on '{}'", sceneObject()->Path());
    return;
  }
  image->SetFillAmount(fill);
}

void XPBar::PlayBarState(float shownFill) {
  PLCore::UI::UIAnimator* anim = m_anim.get();
  if (!anim) return;
  static const std::string kLevelUp(ANIM_XPBARLEVELUP);
  static const std::string kIdle(ANIM_XPBARIDLE);
  const bool full = std::fabs(shownFill - 1.0f) < std::numeric_limits<float>::denorm_min();
  // The already-playing test keeps a running state from restarting every step.
  anim->PlayAnimation(full ? kLevelUp : kIdle, {}, 0.0f, true);
}
