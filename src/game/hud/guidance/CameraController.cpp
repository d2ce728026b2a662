#include "src/game/hud/guidance/CameraController.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

ENGINE_REGISTER(CameraController, "CameraController")

void CameraController::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_zoomCurve", m_zoomCurve);
  v.Field("m_zoomOutPos", m_zoomOutPos);
}

void CameraController::Awake() { UpgradeManager::NewWorldUnlocked.Add(this, &CameraController::HandleNewHospital); }

void CameraController::OnDestroy() {
  UpgradeManager::NewWorldUnlocked.Remove(this, &CameraController::HandleNewHospital);
}

void CameraController::Start() { StartRoutine(PlaceForUnlockedHospital()); }

engine::Routine CameraController::PlaceForUnlockedHospital() {
  // One frame later, so the upgrade manager has its tuning and stored levels in place.
  co_await engine::NextFrame{};
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades) co_return;
  if (upgrades->GetLevel(UpgradeManager::UpgradeType::HOSPITAL_SIZE) >= upgrades->GetLevelToUnlockWorld())
    transform()->SetPosition(m_zoomOutPos);
}

void CameraController::HandleNewHospital(UpgradeManager::UpgradeType /*upgradeType*/, int32_t /*level*/) {
  StartRoutine(ZoomOutCam());
}

engine::Routine CameraController::ZoomOutCam() {
  float timer = 0.0f;
  const engine::Vec3 start = transform()->position();
  const engine::Vec3 end = m_zoomOutPos;
  moving_ = true;
  for (;;) {
    // The timer is tested before it advances: the last eased frame may read the curve
    // slightly past 1, and the next one snaps to the end.
    if (timer >= ZOOM_OUT_TIME) {
      transform()->SetPosition(end);
      moving_ = false;
      co_return;
    }
    timer += engine::Time::deltaTime();
    // Not clamped: a curve that overshoots carries the camera past the end.
    const float eased = m_zoomCurve.Evaluate(timer / ZOOM_OUT_TIME);
    transform()->SetPosition(start + (end - start) * eased);
    co_await engine::NextFrame{};
  }
}
