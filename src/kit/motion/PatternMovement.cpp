/*
 * Runs one timed movement frame by frame. Play and PlayBackwards go through Begin, which sets the
 * timer and the running copies of direction and loop count; Update then advances the timer, has
 * Apply write the pose and lets FinishRunOrLoop start another loop or report the end. A run
 * changes only those copies, so a later Play starts from the authored m_reversed and m_loops
 * again. The callback receives the overshoot, which a Pattern passes to its next movement as the
 * time offset.
 */
#include "src/kit/motion/PatternMovement.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "src/kit/motion/Pattern.hpp"
#include "src/kit/motion/SplineDirection.hpp"

namespace PLGameplay {

using engine::Vec3;

ENGINE_REGISTER(PatternMovement, "PLGameplay.PatternMovement")

void PatternMovement::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_type", m_type);
  v.Field("m_initial", m_initial);
  v.Field("m_end", m_end);
  v.Field("m_pingpong", m_pingpong);
  v.Field("m_reversed", m_reversed);
  v.Field("m_duration", m_duration);
  v.Field("m_loops", m_loops);
  v.Field("m_curve", m_curve);
  v.Field("m_initialTime", m_initialTime);
  v.Field("m_timeOffset", m_timeOffset);
  v.Field("m_playAtStart", m_playAtStart);
  v.Field("m_spline", m_spline);
  v.Field("m_rotationDirectionVector", m_rotationDirectionVector);
  v.Field("m_orientateToSplineDirection", m_orientateToSplineDirection);
  v.Field("m_directionColour", m_directionColour);
}

// Loops are cleared because a Pattern moves on only when the callback runs, and a negative count
// would never get there. m_initialTime is kept, so the phase still applies inside a chain.
void PatternMovement::Awake() {
  if (!GetComponent<Pattern>()) return;
  m_playAtStart = false;
  m_loops = 0;
  m_timeOffset = 0;
  m_pingpong = false;
}

void PatternMovement::Start() {
  if (m_playAtStart) Play(nullptr, m_timeOffset, 1.0f);
}

engine::Transform* PatternMovement::MovementTransform() const {
  if (engine::Transform* target = m_MovementTransform.get()) return target;
  return transform();
}

// ---- running -------------------------------------------------------------------

void PatternMovement::Play(Callback callback, float timeOffset, float speedMultiplier) {
  Begin(std::move(callback), timeOffset, speedMultiplier, m_reversed);
}

void PatternMovement::PlayBackwards(Callback callback, float timeOffset, float speedMultiplier) {
  Begin(std::move(callback), timeOffset, speedMultiplier, !m_reversed);
}

void PatternMovement::Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed) {
  m_callback = std::move(callback);
  m_active = true;
  m_internalReversed = reversed;
  m_currentLoops = m_loops;
  // The offset uses up part of the run, while the initial time shifts the whole window: initial
  // time 0.5, duration 2 and offset 0.3 start at 0.8 and end at 2.5.
  m_timer = m_initialTime + timeOffset;
  m_speedMultiplier = speedMultiplier;
}

void PatternMovement::Stop(bool reset) {
  m_active = false;
  m_timer = m_initialTime;
  m_internalReversed = m_reversed;
  m_currentLoops = m_loops;
  if (!reset) return;
  engine::Transform* moved = MovementTransform();
  switch (m_type) {
    case TYPE::ROTATION: moved->SetLocalRotation(engine::Quat::Euler(m_initial)); break;
    case TYPE::SCALE: moved->SetLocalScale(m_initial); break;
    case TYPE::POSITION: moved->SetLocalPosition(m_initial); break;
    case TYPE::SPLINE:
      if (m_spline) moved->SetLocalPosition(m_spline->GetPoint(0));
      moved->SetLocalRotation(engine::Quat::Identity());
      break;
    case TYPE::DELAY: break;
  }
}

void PatternMovement::Pause() { m_active = false; }

void PatternMovement::Update() {
  if (!m_active) return;
  if (m_timer < m_duration + m_initialTime) {
    m_timer += engine::Time::deltaTime() * m_speedMultiplier;
    float tau = m_timer;
    // With a phase offset the run covers [initialTime, initialTime + duration]: past the end of
    // the curve it wraps into the curve's start.
    if (tau > m_duration && m_initialTime > 0) tau -= m_duration;
    // With duration 2 and initial time 0.5, a timer of 2.3 wraps to 0.3 and gives ratio 0.15.
    // Without a phase, a timer of 2.1 is capped at ratio 1, so the last frame lands on the curve's
    // end.
    if (m_type != TYPE::DELAY) Apply(std::min(tau / m_duration, 1.0f));
  }
  // Tested separately, not as an else, so the frame that reaches the end also finishes. A run
  // whose offset already covers it finishes here without writing a pose.
  if (m_timer >= m_duration + m_initialTime) FinishRunOrLoop();
}

void PatternMovement::FinishRunOrLoop() {
  const float end = m_duration + m_initialTime;
  const float over = m_timer - end;
  // Only a count of exactly zero ends the movement, so negative loop counts run forever.
  if (m_currentLoops != 0) {
    --m_currentLoops;
    // The overshoot carries into the next loop: duration 2 and initial time 0.5 with the timer at
    // 2.6 leave 0.1 and restart at 0.6.
    m_timer = over + m_initialTime;
    if (m_pingpong) m_internalReversed = !m_internalReversed;
    return;
  }
  // Cleared before the callback, since a Play made inside it sets the flag again and clearing it
  // afterwards would stop that new run.
  m_active = false;
  if (!m_callback) return;
  // The callback may start this movement again with a new callback, so it must not run from the member.
  Callback callback = std::move(m_callback);
  m_callback = nullptr;
  callback(over);
}

void PatternMovement::Apply(float ratio) {
  engine::Transform* moved = MovementTransform();
  switch (m_type) {
    case TYPE::ROTATION: moved->SetLocalRotation(engine::Quat::Euler(GetValue(ratio))); break;
    case TYPE::SCALE: moved->SetLocalScale(GetValue(ratio)); break;
    case TYPE::POSITION: moved->SetLocalPosition(GetValue(ratio)); break;
    case TYPE::SPLINE: {
      if (!m_spline) return;
      // Reversal mirrors the time before easing, so the trip retraces the forward one. GetValue
      // instead swaps the ends and eases as usual, so a slow start stays a slow start in both
      // directions.
      const float d = m_curve.Evaluate(m_internalReversed ? 1.0f - ratio : ratio);
      moved->SetLocalPosition(m_spline->GetPoint(d));
      if (m_orientateToSplineDirection) SplineRotation(d);
      break;
    }
    case TYPE::DELAY: break;
  }
}

Vec3 PatternMovement::GetValue(float ratio) const {
  const float c = m_curve.Evaluate(ratio);
  // Vec3::Lerp clamps, so a curve overshooting 1 never carries the value past its end.
  return m_internalReversed ? Vec3::Lerp(m_end, m_initial, c) : Vec3::Lerp(m_initial, m_end, c);
}

void PatternMovement::SplineRotation(float d) {
  engine::Transform* moved = MovementTransform();
  const Vec3 up = UpHintFrom(*moved, m_rotationDirectionVector);
  moved->LookAt(moved->localPosition() + GetSplineDirection(d), up);
}

// Needs a spline; Apply returns before reaching this when there is none.
Vec3 PatternMovement::GetSplineDirection(float t) const { return m_spline->GetVelocity(t).Normalized(); }

// ---- authoring -----------------------------------------------------------------

void PatternMovement::GrabRotationInitial() { m_initial = MovementTransform()->localEulerAngles(); }
void PatternMovement::GrabRotationEnd() { m_end = MovementTransform()->localEulerAngles(); }
void PatternMovement::GrabScaleInitial() { m_initial = MovementTransform()->localScale(); }
void PatternMovement::GrabScaleEnd() { m_end = MovementTransform()->localScale(); }

void PatternMovement::ApplyOffset(Vec3 offset) {
  m_initial += offset;
  m_end += offset;
}

Vec3 PatternMovement::GetSplinePoint(float t) const { return m_spline ? m_spline->GetPoint(t) : Vec3::Zero(); }

int32_t PatternMovement::GetSplineCount() const { return m_spline ? m_spline->CurveCount() : 0; }

}  // namespace PLGameplay
