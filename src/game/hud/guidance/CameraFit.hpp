#pragma once
// Keeps the playfield of the current hospital on screen: the camera keeps its
// rotation and field of view and moves so that the authored box of the small or
// the big hospital (rooms and their plots, the front of the queue, the exit door
// and its money effect) fills the part of the screen the HUD leaves free. Fits
// again whenever the screen or the HUD changes, and gives the camera controller
// the big hospital's fit as its zoomed-out position, so the move out lands on it.
// While that move runs the camera is left to it.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Screen.hpp"

namespace engine {
class Camera;
}
class CameraController;
class HudLayout;

class CameraFit : public engine::Behaviour {
  ENGINE_OBJECT(CameraFit, engine::Behaviour)
 public:
  struct Box {
    engine::Vec3 min, max;
  };
  // The camera position, for the camera's rotation, vertical field of view and
  // aspect, at which every corner of `box` is inside `region` (viewport fractions),
  // as close as the tighter direction allows and centred in the other.
  static engine::Vec3 Fit(const Box& box, engine::Quat rotation, float fieldOfViewDegrees, float aspect,
                          engine::Rect region);

  // The position for the small or the big hospital on the current screen.
  engine::Vec3 FittedPosition(bool bigHospital) const;
  // Moves the camera now (unless the move out runs).
  void Refit();

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Rect Region() const;

  engine::Vec3 m_smallMin{}, m_smallMax{}, m_bigMin{}, m_bigMax{};
  // Share of the free part of the screen kept clear around the framing, per side.
  float m_margin = 0.03f;

  engine::Ref<HudLayout> hud_;
  uint32_t hudVersion_ = 0;
  struct Fitted {
    int width = 0, height = 0;
    engine::Rect playfield;
    bool big = false;
    bool operator==(const Fitted&) const = default;
  } fitted_;
  bool hasFit_ = false;
};
