#pragma once
// The tap hint: every press or release on a touch area hides it, and it comes back
// after SHOW_DELAY seconds without another one. Its first appearance is whatever
// the scene sets. It must sit on another object than its visual, since hiding the
// visual would otherwise end the pending re-show.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/framework/input/TouchArea.hpp"

class FTUE : public engine::Behaviour {
  ENGINE_OBJECT(FTUE, engine::Behaviour)
 public:
  static constexpr float SHOW_DELAY = 7.0f;

  void InputEvent(PLGameplay::TouchArea::PressType type);
  // Waits SHOW_DELAY seconds, then shows the visual.
  engine::Routine Show();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

  engine::Ref<engine::SceneObject> visual;

 private:
  engine::RoutineHandle m_input;
};
