/*
 * Shows level and progress as two labels and a bar whose drawn fill, m_followValue, chases the
 * target m_value. Progress events only set a new target through SetValue; the routine started in
 * OnEnable does the gliding, one step per m_valueDelay seconds. A level-up reruns Init. The
 * manager sends LevelUp before XPChanged, so the progress event that follows carries the value
 * Init has just read.
 */
#include "src/kit/gameplay/ExperienceWidget.hpp"

#include "engine/core/Log.hpp"
#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/bank/SaturatingMath.hpp"
#include "src/kit/gameplay/CounterSteps.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ExperienceWidget, "PLGameplay.ExperienceWidget")

void ExperienceWidget::Reflect(engine::ReflectVisitor& v) {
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

void ExperienceWidget::Awake() {
  // Listening lasts from Awake to OnDestroy, not only while enabled, so a disabled widget still
  // takes in new values and just stops gliding.
  ExperienceManager::XPChanged.Add(this, &ExperienceWidget::HandleXPChanged);
  ExperienceManager::LevelUp.Add(this, &ExperienceWidget::HandleLevelUp);
  if (!m_progressImage) engine::Log::Error(name(), "Progress image is null");
  Init();
}

void ExperienceWidget::OnEnable() {
  // Stopping the old handle first keeps two loops from stepping m_followValue side by side.
  StopRoutine(m_counting);
  m_counting = StartRoutine(TransitionXPBar());
}

void ExperienceWidget::OnDisable() {
  StopRoutine(m_counting);
  m_counting = {};
}

void ExperienceWidget::OnDestroy() {
  ExperienceManager::XPChanged.Remove(this, &ExperienceWidget::HandleXPChanged);
  ExperienceManager::LevelUp.Remove(this, &ExperienceWidget::HandleLevelUp);
}

void ExperienceWidget::HandleLevelUp(int32_t /*obj*/, int32_t /*reward*/) { Init(); }

std::string ExperienceWidget::LevelLabel(int32_t shownLevel) const {
  return m_prefix + " " + PLCore::Format::Integer(shownLevel) + " " + m_suffix;
}

void ExperienceWidget::Init() {
  ExperienceManager* manager = ExperienceManager::Instance();
  if (!manager) return;
  const int32_t level = manager->Level();
  // Levels count from 0 but are shown from 1: level 4 reads 5 here and 6 in the next label. The
  // saturating sum keeps a huge level from wrapping to a negative number.
  if (engine::Text* label = m_levelText.get()) label->SetText(LevelLabel(SaturatingAdd(level, int32_t{1})));
  if (engine::Text* label = m_nextLevelText.get()) label->SetText(LevelLabel(SaturatingAdd(level, int32_t{2})));
  const float progress = manager->CurrentXPNormalized();
  m_value = progress;
  SetValue(progress, false);
}

void ExperienceWidget::SetValue(float newValue, bool animate) {
  Fill(Retarget(m_value, m_followValue, newValue, animate, Approximately));
}

engine::Routine ExperienceWidget::TransitionXPBar() {
  for (;;) {
    // m_value is read afresh on each pass, so a target that changes in mid-glide is followed from
    // the next step on. The loop has no exit of its own and runs until its handle is stopped.
    m_followValue = NextBarValue(m_followValue, m_value, m_stepValue, m_valueInterpSpeed);
    Fill(m_followValue);
    co_await engine::WaitForSeconds{m_valueDelay};
  }
}

void ExperienceWidget::Fill(float amount) {
  if (engine::Image* image = m_progressImage.get()) image->SetFillAmount(amount);
}

}  // namespace PLGameplay
