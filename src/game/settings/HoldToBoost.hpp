#pragma once
// "Hold to boost", for players who cannot tap fast: while the option is on and a
// finger rests on the touch area, the hold counts as `m_tapsPerSecond` taps a
// second (sent as presses of the touch area, so everything that listens to taps
// hears them). The option lives in the settings store under "hold_to_boost".
#include "engine/core/Behaviour.hpp"
#include "src/framework/input/TouchArea.hpp"

class HoldToBoost : public engine::Behaviour {
  ENGINE_OBJECT(HoldToBoost, engine::Behaviour)
 public:
  static constexpr const char* KEY_ENABLED = "hold_to_boost";
  static bool Enabled();
  static void SetEnabled(bool enabled);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void OnInput(PLGameplay::TouchArea::PressType press);

  float m_tapsPerSecond = 3.0f;
  bool m_held = false;
  bool m_sending = false;
  float m_sincePress = 0;
};
