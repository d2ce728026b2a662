/*
 * Maps positions onto a canvas by way of viewport coordinates: the world and screen conversions
 * first reduce their input to a fraction of the view, and ViewportToCanvasPosition does the final
 * scaling for both. The random point goes the other way, from viewport to world.
 */
#include "src/framework/input/CanvasPositioningExtensions.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace PLGameplay {

engine::Vec3 CanvasPositioningExtensions::WorldToCanvasPosition(engine::Canvas& canvas, engine::Vec3 worldPosition,
                                                                engine::Camera* camera) {
  engine::Camera* view = camera ? camera : engine::Camera::main();
  if (!view) return {};
  return ViewportToCanvasPosition(canvas, view->WorldToViewportPoint(worldPosition));
}

engine::Vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(engine::Canvas& canvas,
                                                                   engine::Vec3 viewportPosition) {
  const engine::RectTransform* rect = canvas.rectTransform();
  const engine::Rect size = rect ? rect->rect() : engine::Rect{};
  // On an 800 by 600 canvas, viewport (0.75, 0.25) becomes (200, -150, 0). A canvas without a rect
  // has size zero here, so the result is zero.
  return {(viewportPosition.x - 0.5f) * size.width, (viewportPosition.y - 0.5f) * size.height, 0.0f};
}

engine::Vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(engine::Canvas& canvas, engine::Vec3 screenPosition) {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // Without a screen size there is nothing to divide by; the viewport middle yields the canvas
  // centre.
  if (width <= 0 || height <= 0) return ViewportToCanvasPosition(canvas, {0.5f, 0.5f, 0.0f});
  return ViewportToCanvasPosition(canvas, {screenPosition.x / width, screenPosition.y / height, 0.0f});
}

engine::Vec3 CanvasPositioningExtensions::GetRandomVisableWorldPoint(float zPos) {
  const float x = engine::Random::value();
  const float y = engine::Random::value();
  engine::Camera* view = engine::Camera::main();
  // Without a main camera the point is (0, 0, zPos).
  engine::Vec3 point = view ? view->ViewportToWorldPoint({x, y, 0.0f}) : engine::Vec3{};
  point.z = zPos;
  return point;
}

}  // namespace PLGameplay
