#include "src/kit/motion/Pattern.hpp"

#include "engine/core/SceneObject.hpp"

namespace PLGameplay {

ENGINE_REGISTER(Pattern, "PLGameplay.Pattern")

void Pattern::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_speedMultiplier", m_speedMultiplier);
  v.Field("m_timeOffset", m_timeOffset);
  v.Field("m_pingpong", m_pingpong);
  v.Field("m_playOnStart", m_playOnStart);
}

void Pattern::Awake() {
  std::vector<PatternMovement*> found;
  sceneObject()->GetComponents<PatternMovement>(found);
  m_movements.assign(found.begin(), found.end());
}

void Pattern::Start() {
  if (m_playOnStart) PlayNext();
}

void Pattern::StopPattern() {
  if (m_current < 0 || m_current >= static_cast<int32_t>(m_movements.size())) return;
  if (PatternMovement* movement = m_movements[static_cast<std::size_t>(m_current)].get()) movement->Stop(false);
}

void Pattern::StepIndex() {
  m_current += m_backWards ? -1 : 1;
  const int32_t last = static_cast<int32_t>(m_movements.size()) - 1;
  if (!m_backWards && m_current > last) {
    if (m_pingpong) {
      m_backWards = true;
      m_current = last;
    } else {
      m_current = 0;
    }
  } else if (m_backWards && m_current < 0) {
    m_current = 0;
    m_backWards = false;
  }
}

void Pattern::PlayNext() {
  if (m_movements.empty()) return;
  StepIndex();
  Play();
}

void Pattern::Play() {
  if (m_movements.empty()) return;
  // Skipping goes round in a loop rather than by recursion, so a long overshoot cannot exhaust the
  // stack. Movements without duration have nothing to play; a whole cycle of passes that consume
  // no time means nothing can ever start, and the pattern stays idle instead of spinning.
  const std::size_t cycle = 2 * m_movements.size() + 1;
  std::size_t passesWithoutProgress = 0;
  while (passesWithoutProgress <= cycle) {
    if (m_current < 0 || m_current >= static_cast<int32_t>(m_movements.size())) StepIndex();
    PatternMovement* movement = m_movements[static_cast<std::size_t>(m_current)].get();
    if (!movement) return;
    const float t = m_timeOffset;
    const float d = movement->Duration();
    if (d <= 0) {
      ++passesWithoutProgress;
      StepIndex();
      continue;
    }
    if (t < 0) {
      // A negative offset wraps back into this same movement.
      m_timeOffset = t + d;
      m_current -= 1;
      StepIndex();
    } else if (t >= d) {
      // The movement is skipped and its duration consumed.
      m_timeOffset = t - d;
      StepIndex();
    } else {
      auto done = [self = engine::Ref<Pattern>(this)](float overshoot) {
        if (Pattern* pattern = self.get()) pattern->OnMovementDone(overshoot);
      };
      if (m_backWards)
        movement->PlayBackwards(done, t, m_speedMultiplier);
      else
        movement->Play(done, t, m_speedMultiplier);
      return;
    }
    passesWithoutProgress = m_timeOffset == t ? passesWithoutProgress + 1 : 0;
  }
}

void Pattern::OnMovementDone(float overshoot) {
  m_timeOffset = overshoot;
  PlayNext();
}

}  // namespace PLGameplay
