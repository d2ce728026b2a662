/*
 * LateUpdate compares the screen size, the HUD's playfield and version, and the hospital size with
 * those of the last fit, and calls Refit when something differs. Refit gets its positions from
 * FittedPosition, which combines the authored box, the camera's lens and Region, and leaves the
 * geometry to the static Fit. The fit stored in fitted_ and hudVersion_ is what keeps an unchanged
 * frame from moving the camera.
 */
#include "src/game/hud/guidance/CameraFit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hud/guidance/CameraController.hpp"
#include "src/game/hud/layout/HudLayout.hpp"

ENGINE_REGISTER(CameraFit, "CameraFit")

void CameraFit::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_smallMin", m_smallMin);
  v.Field("m_smallMax", m_smallMax);
  v.Field("m_bigMin", m_bigMin);
  v.Field("m_bigMax", m_bigMax);
  v.Field("m_margin", m_margin);
}

engine::Vec3 CameraFit::Fit(const Box& box, engine::Quat rotation, float fieldOfViewDegrees, float aspect,
                            engine::Rect region) {
  // In the camera's axes a point p is seen at x/z across and y/z up; the region's
  // edges are slopes. For each direction the camera offset c must satisfy, for
  // every corner, lo <= (p - c) / (p.z - c.z) <= hi, which bounds c.z from above:
  // the closest camera sees the box touch both edges of its tighter direction.
  const float tanV = std::tan(fieldOfViewDegrees * 0.5f * engine::kDeg2Rad);
  const float tanH = tanV * aspect;
  // Region fractions become slopes from -tan to +tan: a left edge at 0.25 gives -0.5 * tanH, and
  // the screen's centre at 0.5 gives 0.
  const float lo[2] = {(2 * region.x - 1) * tanH, (2 * region.y - 1) * tanV};
  const float hi[2] = {(2 * region.xMax() - 1) * tanH, (2 * region.yMax() - 1) * tanV};
  const engine::Quat toCamera = rotation.Inverse();
  constexpr float kBig = std::numeric_limits<float>::max();
  float minLo[2] = {kBig, kBig}, maxHi[2] = {-kBig, -kBig};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the counter choose min or max per axis: corner 5, binary 101, takes max x,
    // min y and max z.
    const engine::Vec3 world{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                             corner & 4 ? box.max.z : box.min.z};
    const engine::Vec3 p = toCamera * world;
    const float across[2] = {p.x, p.y};
    for (int d = 0; d < 2; ++d) {
      minLo[d] = std::min(minLo[d], across[d] - lo[d] * p.z);  // c - lo * c.z <= this
      maxHi[d] = std::max(maxHi[d], across[d] - hi[d] * p.z);  // c - hi * c.z >= this
    }
  }
  // Subtracting the two bounds leaves (hi - lo) * c.z <= minLo - maxHi. A flat box from -5 to 5 at
  // depth 0 with slopes of -0.5 and 0.5 gives -10 / 1, so the camera stands 10 units back. The
  // smaller result of the two directions satisfies both.
  float cz = kBig;
  for (int d = 0; d < 2; ++d)
    if (hi[d] > lo[d]) cz = std::min(cz, (minLo[d] - maxHi[d]) / (hi[d] - lo[d]));
  // Neither direction had a usable width, so the depth falls back to 0 instead of the huge start
  // value.
  if (cz == kBig) cz = 0;
  float c[2];
  for (int d = 0; d < 2; ++d) {
    // Anywhere between the two bounds keeps the box in; the middle centres it.
    const float upper = minLo[d] + lo[d] * cz, lower = maxHi[d] + hi[d] * cz;
    c[d] = (upper + lower) * 0.5f;
  }
  // The offset was solved in the camera's axes and is turned back into world space here.
  return rotation * engine::Vec3{c[0], c[1], cz};
}

engine::Rect CameraFit::Region() const {
  // At least 1 pixel, so the divisions below hold even for a screen reported as empty.
  const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
  engine::Rect field = hud_ ? hud_->playfield() : engine::Rect{0, 0, w, h};
  engine::Rect r{field.x / w, field.y / h, field.width / w, field.height / h};
  const float mx = r.width * m_margin, my = r.height * m_margin;
  // The margin is a share of the free part, not of the screen: a width of 0.8 at 0.03 loses 0.024
  // per side. The floor keeps the region from collapsing, which Fit needs for its division.
  return {r.x + mx, r.y + my, std::max(r.width - 2 * mx, 1e-3f), std::max(r.height - 2 * my, 1e-3f)};
}

engine::Vec3 CameraFit::FittedPosition(bool bigHospital) const {
  const auto* camera = sceneObject()->GetComponent<engine::Camera>();
  const Box box = bigHospital ? Box{m_bigMin, m_bigMax} : Box{m_smallMin, m_smallMax};
  const float fov = camera ? camera->fieldOfView() : 60.0f;
  const float aspect = static_cast<float>(std::max(engine::Screen::width(), 1)) /
                       static_cast<float>(std::max(engine::Screen::height(), 1));
  return Fit(box, transform()->rotation(), fov, aspect, Region());
}

// The HUD is looked up only in LateUpdate, so a fit made before that uses the whole screen.
void CameraFit::Start() { Refit(); }

void CameraFit::LateUpdate() {
  // Repeated each frame until a layout is found; the playfield then enters the comparison below.
  if (!hud_) {
    if (auto* found = engine::World::Current()->FindFirstObjectOfType<HudLayout>()) hud_ = engine::Ref<HudLayout>(found);
  }
  const UpgradeManager* upgrades = UpgradeManager::RegisteredInstance();
  const bool big = upgrades && upgrades->GetLevel(UpgradeManager::UpgradeType::HOSPITAL_SIZE) >=
                                   upgrades->GetLevelToUnlockWorld();
  const Fitted now{engine::Screen::width(), engine::Screen::height(), hud_ ? hud_->playfield() : engine::Rect{},
                   big};
  if (hasFit_ && now == fitted_ && (!hud_ || hud_->version() == hudVersion_)) return;
  Refit();
}

void CameraFit::Refit() {
  const UpgradeManager* upgrades = UpgradeManager::RegisteredInstance();
  const bool big = upgrades && upgrades->GetLevel(UpgradeManager::UpgradeType::HOSPITAL_SIZE) >=
                                   upgrades->GetLevelToUnlockWorld();
  auto* controller = sceneObject()->GetComponent<CameraController>();
  // Handed over before the test for a running move, so the controller's target is kept current in
  // either case.
  if (controller) controller->SetZoomOutPos(FittedPosition(true));
  if (controller && controller->moving()) return;  // the move lands on the new fit
  transform()->SetPosition(FittedPosition(big));
  // Must hold the same values LateUpdate compares. The early return above skips this, so a change
  // seen during the move stays pending and the camera is placed once the move has ended.
  fitted_ = {engine::Screen::width(), engine::Screen::height(), hud_ ? hud_->playfield() : engine::Rect{}, big};
  hudVersion_ = hud_ ? hud_->version() : 0;
  hasFit_ = true;
}
