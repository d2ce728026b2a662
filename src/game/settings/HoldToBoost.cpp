/*
 * Turns a resting finger into repeated taps. OnInput notes whether the latest outside event was a
 * press, and Update sends presses through the same touch area event while the option is on.
 */
#include "src/game/settings/HoldToBoost.hpp"

#include "engine/core/Time.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"

ENGINE_REGISTER(HoldToBoost, "HoldToBoost")

using PLGameplay::TouchArea;

void HoldToBoost::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_tapsPerSecond", m_tapsPerSecond);
}

bool HoldToBoost::Enabled() { return PLGameplay::SettingsStoreExtension::GetBool(KEY_ENABLED, false); }

void HoldToBoost::SetEnabled(bool enabled) { PLGameplay::SettingsStoreExtension::SetBool(KEY_ENABLED, enabled); }

void HoldToBoost::Awake() { TouchArea::Input.Add(this, &HoldToBoost::OnInput); }

void HoldToBoost::OnDestroy() { TouchArea::Input.Remove(this, &HoldToBoost::OnInput); }

void HoldToBoost::OnInput(TouchArea::PressType press) {
  // Its own presses are not a finger going down.
  if (m_sending) return;
  m_held = press == TouchArea::PressType::DOWN;
  m_sincePress = 0;
}

void HoldToBoost::Update() {
  if (!m_held || !(m_tapsPerSecond > 0) || !Enabled()) return;
  m_sincePress += engine::Time::deltaTime();
  const float interval = 1.0f / m_tapsPerSecond;
  // A long frame sends several taps and keeps the rest: at 3 taps a second the interval is about
  // 0.333 s, so 0.7 s sends two and carries about 0.033 s over.
  while (m_sincePress >= interval) {
    m_sincePress -= interval;
    m_sending = true;
    TouchArea::SendInputEvent(TouchArea::PressType::DOWN);
    m_sending = false;
  }
}
