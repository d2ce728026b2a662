/*
 * Reads the screen's size, safe area and density, has HudArrangement work out the rects, and
 * writes them into the panels' rect transforms. Start lays out once; Update compares the current
 * reading with the one last applied and lays out again when they differ. The canvas scale and the
 * panel rects come from the same arrangement and belong together, since the rects are measured in
 * units of that scale.
 */
#include "src/game/hud/layout/HudLayout.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "src/game/economy/XPManager.hpp"

ENGINE_REGISTER(HudLayout, "HudLayout")

namespace {

// CSS pixels and desktop monitors: 96 per inch is one device-independent pixel.
constexpr float kDipsPerInch = 96;

// Places a rect at `r` (units of its parent's space, from `origin`, the parent's
// bottom-left corner there).
void Place(engine::SceneObject* object, const engine::Rect& r, engine::Vec2 origin = {0, 0}) {
  auto* rect = object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
  if (!rect) return;
  // With both anchors and the pivot at the parent's bottom-left corner, the size delta is the
  // rect's full size and the anchored position is its lower-left corner.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({r.width, r.height});
  rect->SetAnchoredPosition({r.x - origin.x, r.y - origin.y});
}

}  // namespace

void HudLayout::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_bank", m_bank);
  v.Field("m_xpBar", m_xpBar);
  v.Field("m_tapHint", m_tapHint);
  v.Field("m_speedometre", m_speedometre);
  v.Field("m_settings", m_settings);
  v.Field("m_buttons", m_buttons);
  v.Field("m_hints", m_hints);
}

HudLayout::ScreenShape HudLayout::CurrentScreen() {
  return {engine::Screen::width(), engine::Screen::height(), engine::Screen::safeArea(), engine::Screen::dpi()};
}

engine::Rect HudLayout::playfield() const {
  if (laidOut_) return arrangement_.playfield;
  return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void HudLayout::Start() { Apply(); }

void HudLayout::Update() {
  if (!laidOut_ || !(CurrentScreen() == applied_)) Apply();
}

void HudLayout::Apply() {
  applied_ = CurrentScreen();
  // Density is passed as pixels per device-independent pixel: 192 dpi gives 192 / 96 = 2. A
  // density of 0 is replaced by 1 inside For.
  arrangement_ = HudArrangement::For(static_cast<float>(applied_.width), static_cast<float>(applied_.height),
                                     applied_.safe, applied_.dpi / kDipsPerInch);
  laidOut_ = true;
  ++version_;

  if (auto* canvas = sceneObject()->GetComponentInParent<engine::Canvas>()) {
    engine::Canvas* root = canvas->rootCanvas();
    if (auto* scaler = root ? root->sceneObject()->GetComponent<engine::CanvasScaler>() : nullptr) {
      scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
      scaler->SetScaleFactor(arrangement_.scale);
    }
  }
  const HudArrangement& a = arrangement_;
  Place(m_bank.get(), a.bank);
  Place(m_xpBar.get(), a.xpBar);
  Place(m_tapHint.get(), a.tapHint);
  Place(m_speedometre.get(), a.speedometre);
  Place(m_settings.get(), a.settingsSlot);
  // Both rects are in canvas units, so subtracting the button's corner gives the hint's local
  // place: in portrait with full-width buttons, (320 - 160) / 2 = 80 across and 240 + 8 = 248 up.
  for (std::size_t i = 0; i < m_buttons.size() && i < HudArrangement::kButtons; ++i) {
    Place(m_buttons[i].get(), a.buttons[i]);
    // The hints hang from their buttons.
    if (i < m_hints.size()) Place(m_hints[i].get(), a.hints[i], {a.buttons[i].x, a.buttons[i].y});
  }
  // Found in the scene: the manager registers as a singleton only when first asked for.
  if (XPManager* xp = engine::World::Current()->FindFirstObjectOfType<XPManager>(true))
    if (engine::SceneObject* button = xp->Button())
      Place(button, a.levelUp);
}
