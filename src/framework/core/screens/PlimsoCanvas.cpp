/*
 * Fits a rectangle to the screen's safe area by stretching its anchors and turning the insets into
 * offsets. Start picks the rectangle and applies the area once; LateUpdate then compares the
 * current parent and root canvas with those recorded by UpdateSafeArea and applies it again when
 * either differs. Until Start has set `rect`, both methods return at once.
 */
#include "src/framework/core/screens/PlimsoCanvas.hpp"

#include "engine/core/Screen.hpp"
#include "engine/core/SceneObject.hpp"

namespace PLCore::UI {

ENGINE_REGISTER(PlimsoCanvas, "PLCore.UI.PlimsoCanvas")

void PlimsoCanvas::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_canvas", m_canvas);
  v.Field("m_backgroundImage", m_backgroundImage);
  v.Field("m_bgSprite", m_bgSprite);
  v.Field("m_useTopSafeArea", m_useTopSafeArea);
  v.Field("m_useBottomSafeArea", m_useBottomSafeArea);
  v.Method("OnCanvasHierarchyChanged", &PlimsoCanvas::OnCanvasHierarchyChanged);
}

void PlimsoCanvas::Start() {
  if (engine::Canvas* canvas = m_canvas.get()) rect = canvas->rectTransform();
  if (engine::Image* background = m_backgroundImage.get()) {
    if (m_bgSprite)
      background->SetSprite(m_bgSprite);
    else
      background->sceneObject()->SetActive(false);
  }
  UpdateSafeArea();
}

void PlimsoCanvas::LateUpdate() {
  engine::RectTransform* r = rect.get();
  if (!r) return;
  engine::Canvas* canvas = m_canvas.get();
  engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  if (r->sceneObject()->parent() != m_appliedParent.get() || root != m_appliedRootCanvas.get()) UpdateSafeArea();
}

void PlimsoCanvas::UpdateSafeArea() {
  engine::RectTransform* r = rect.get();
  if (!r) return;
  engine::Canvas* canvas = m_canvas.get();
  // Recorded ahead of the early return below, otherwise LateUpdate would see a difference every
  // frame on a screen without insets.
  m_appliedParent = r->sceneObject()->parent();
  m_appliedRootCanvas = canvas ? canvas->rootCanvas() : nullptr;

  // The span computed below relies on these stretched anchors, so they are set first.
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  const engine::Rect safeArea = engine::Screen::safeArea();
  const float screenHeight = static_cast<float>(engine::Screen::height());
  if (safeArea.y <= 0 || screenHeight <= 0) return;
  // The height of the parent's span, so that applying the insets again gives the same offsets.
  const float height = r->rect().height - (r->offsetMax().y - r->offsetMin().y);
  // Insets scale from screen pixels to the parent's units. With a screen height of 2000, a safe
  // area from 100 to 1900 and a span of 1000, the bottom offset is 50 and the top offset is 950 -
  // 1000 = -50.
  if (m_useBottomSafeArea) r->SetOffsetMin({0, safeArea.y / screenHeight * height});
  if (m_useTopSafeArea) r->SetOffsetMax({0, safeArea.yMax() / screenHeight * height - height});
}

}  // namespace PLCore::UI
