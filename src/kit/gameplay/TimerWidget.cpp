/*
 * Runs a clock up or down and drives a label and a list of timed actions from it. Each Update of a
 * running timer moves m_timer in Advance, takes its whole second once, and gives that same second
 * to Display and FireDueAction. FireDueAction looks only at the front of m_timeActions, so the
 * list has to stay ordered from largest time to smallest.
 */
#include "src/kit/gameplay/TimerWidget.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/StaticState.hpp"
#include "engine/core/Time.hpp"
#include "src/framework/core/format/NumberFormat.hpp"

namespace PLGameplay {

ENGINE_REGISTER(TimerWidget, "PLGameplay.TimerWidget")

namespace {
// floor(value) as a 32-bit int; values beyond its range stop at the limits, NaN reads 0.
int32_t FloorToInt(float value) {
  if (std::isnan(value)) return 0;
  // The clamp is done in double because float cannot hold 2147483647 exactly; it would round up to
  // 2147483648, which does not fit the result type.
  const double floored = std::floor(static_cast<double>(value));
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(floored, kMin, kMax));
}
}  // namespace

const bool TimerWidget::s_resetRegistered = (engine::StaticState::OnReset([] { s_actionTime = 0; }), true);

void TimerWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_display", m_display);
  v.Field("m_displayFormat", m_displayFormat);
  v.Field("m_timeActions", m_timeActions);
}

void TimerWidget::Awake() {
  // The stable sort keeps actions with equal times in their listed order.
  std::stable_sort(m_timeActions.begin(), m_timeActions.end(),
                   [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidget::StartTimer() {
  m_timer = 0;
  m_running = true;
  m_countDown = false;
}

void TimerWidget::StartCountDown(float seconds, std::function<void()> callback) {
  m_time = seconds;
  m_timer = seconds;
  m_running = true;
  m_countDown = true;
  m_countDownFinishedCallback = std::move(callback);
}

void TimerWidget::Reset() { m_timer = m_countDown ? m_time : 0.0f; }

void TimerWidget::Update() {
  if (!m_running) return;
  Advance(engine::Time::deltaTime());
  // Read after Advance: a finished count-down's callback may have started another run.
  const int32_t second = FloorToInt(m_timer);
  Display(second);
  FireDueAction(second);
}

void TimerWidget::Advance(float deltaTime) {
  if (!m_countDown) {
    m_timer += deltaTime;
    return;
  }
  m_timer -= deltaTime;
  if (m_timer > 0) return;
  // Overshoot is dropped: 0.01 seconds left and a frame of 0.016 end at exactly 0. The timer is
  // already stopped when the callback runs, so a run started by the callback is not undone here.
  m_timer = 0;
  m_running = false;
  if (m_countDownFinishedCallback) {
    // A copy: the callback may start a new count-down that replaces it.
    std::function<void()> finished = m_countDownFinishedCallback;
    finished();
  }
}

void TimerWidget::Display(int32_t second) {
  engine::Text* label = m_display.get();
  if (!label) return;
  switch (m_displayFormat) {
    case Format::SECONDS: label->SetText(PLCore::Format::Integer(second)); break;
    // The sum is made in 64 bits because `second` may already be the largest 32-bit value. With
    // 2.4 seconds left this format shows 3.
    case Format::SECONDS_PLUS_1: label->SetText(PLCore::Format::Integer(int64_t{second} + 1)); break;
    case Format::MINUTES_SECONDS:
      // At 125.7 seconds the two parts are 2 minutes and 5 seconds.
      label->SetText(PLCore::Format::Integer(FloorToInt(m_timer / 60.0f), 2) + ":" +
                     PLCore::Format::Integer(second % 60, 2));
      break;
  }
}

void TimerWidget::FireDueAction(int32_t second) {
  // The list is checked once per change of whole second. Of two actions set for 5 in a count-down,
  // the first fires at 5 and the other when the second becomes 4.
  if (m_timeActions.empty() || second == m_lastSecond) return;
  if (second <= m_timeActions.front().time) {
    // Set before the call so the action can read it through ActionTime. It holds the second
    // reached, which may be lower than the action's own time.
    s_actionTime = second;
    // Taken out first: the action may add or start things on this widget.
    TimeAction due = std::move(m_timeActions.front());
    m_timeActions.erase(m_timeActions.begin());
    due.action.Invoke(name());
  }
  m_lastSecond = second;
}

}  // namespace PLGameplay
