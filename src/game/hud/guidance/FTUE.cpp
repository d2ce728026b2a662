/*
 * Each touch event hides the visual and restarts one delayed routine that shows it again, so at
 * most the latest wait is pending.
 */
#include "src/game/hud/guidance/FTUE.hpp"

ENGINE_REGISTER(FTUE, "FTUE")

void FTUE::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("visual", visual);
}

void FTUE::Awake() { PLGameplay::TouchArea::Input.Add(this, &FTUE::InputEvent); }

void FTUE::OnDestroy() {
  if (!m_input.IsNull()) StopRoutine(m_input);
  m_input = {};
  PLGameplay::TouchArea::Input.Remove(this, &FTUE::InputEvent);
}

void FTUE::InputEvent(PLGameplay::TouchArea::PressType /*type*/) {
  if (engine::SceneObject* hint = visual.get()) hint->SetActive(false);
  // Only the latest touch counts: the pause starts again.
  if (!m_input.IsNull()) StopRoutine(m_input);
  m_input = StartRoutine(Show());
}

engine::Routine FTUE::Show() {
  co_await engine::WaitForSeconds{SHOW_DELAY};
  // Cleared as soon as the wait is over, so a later touch or OnDestroy does not stop a routine
  // that has already moved on.
  m_input = {};
  if (engine::SceneObject* hint = visual.get()) hint->SetActive(true);
}
