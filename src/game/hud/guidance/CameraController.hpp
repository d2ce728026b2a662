#pragma once
// The game camera frames the small hospital and, when the big hospital is unlocked,
// eases out to a wider position over ZOOM_OUT_TIME seconds along an authored curve.
// On a start with the big hospital already unlocked it sits at the wide position
// from the second frame on. Only the position moves.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/curves/AnimationCurve.hpp"
#include "src/game/economy/UpgradeManager.hpp"

class CameraController : public engine::Behaviour {
  ENGINE_OBJECT(CameraController, engine::Behaviour)
 public:
  static constexpr float ZOOM_OUT_TIME = 2.0f;

  void HandleNewHospital(UpgradeManager::UpgradeType upgradeType, int32_t level);
  // The eased move to m_zoomOutPos, one step per frame.
  engine::Routine ZoomOutCam();

  // The wide position (the camera's fit keeps it matched to the screen).
  void SetZoomOutPos(engine::Vec3 position) { m_zoomOutPos = position; }
  engine::Vec3 zoomOutPos() const { return m_zoomOutPos; }
  // True while the move out runs.
  bool moving() const { return moving_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  // Waits one frame, then jumps out when the big hospital is already unlocked.
  engine::Routine PlaceForUnlockedHospital();

  engine::AnimationCurve m_zoomCurve;
  engine::Vec3 m_zoomOutPos{};
  bool moving_ = false;
};
