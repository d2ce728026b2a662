#pragma once
// A stopwatch or count-down shown in one of three formats, with actions that fire
// at whole seconds: on the first frame whose whole second is at or below the
// action's time, largest times first, at most one per frame. Fired actions are
// gone for good.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/SerializedEvent.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class TimerWidget : public engine::Behaviour {
  ENGINE_OBJECT(TimerWidget, engine::Behaviour)
 public:
  enum class Format : int32_t { MINUTES_SECONDS = 0, SECONDS = 1, SECONDS_PLUS_1 = 2 };

  struct TimeAction {
    int32_t time = 0;
    engine::SerializedEvent action;

    void Reflect(engine::ReflectVisitor& v) {
      v.Field("time", time);
      v.Field("action", action);
    }
  };

  static int32_t ActionTime() { return s_actionTime; }

  void StartTimer();
  void StartCountDown(float seconds, std::function<void()> callback = {});
  void PauseTimer() { m_running = false; }
  void ResumeTimer() { m_running = true; }
  void AddTime(float seconds) { m_timer += seconds; }
  // Back to where the current run started: the count-down's length, or 0 counting up.
  void Reset();
  float GetTime() const { return m_timer; }
  bool IsRunning() const { return m_running; }
  bool IsCountingDown() const { return m_countDown; }
  void SetDisplay(engine::Text* label) { m_display = label; }
  std::vector<TimeAction>& TimeActions() { return m_timeActions; }

  // Created: orders the actions, largest time first.
  void Awake() override;
  void Update() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void Advance(float deltaTime);
  void Display(int32_t second);
  void FireDueAction(int32_t second);

  static inline int32_t s_actionTime = 0;
  static const bool s_resetRegistered;

  engine::Ref<engine::Text> m_display;
  Format m_displayFormat = Format::MINUTES_SECONDS;
  std::vector<TimeAction> m_timeActions;
  float m_timer = 0;
  bool m_running = false;
  bool m_countDown = false;
  float m_time = 0;
  int32_t m_lastSecond = -1;
  std::function<void()> m_countDownFinishedCallback;
};

}  // namespace PLGameplay
