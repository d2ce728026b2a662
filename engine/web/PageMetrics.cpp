/*
 * Converts canvas sizes, points and insets from CSS pixels to screen pixels by multiplying with
 * the pixel ratio. ToScreen and SafeArea both measure from the rounded PixelHeight, so their
 * results line up with the drawing buffer. SanitisedMetrics swaps unusable input for fallbacks.
 */
#include "engine/web/PageMetrics.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Positive(float value, float fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }
float NonNegative(float value) { return std::isfinite(value) && value > 0 ? value : 0.0f; }
}  // namespace

int PageMetrics::PixelWidth() const { return std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio))); }

int PageMetrics::PixelHeight() const { return std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio))); }

Vec2 PageMetrics::ToScreen(float cssX, float cssY) const {
  const float height = static_cast<float>(PixelHeight());
  // Flips y: with a CSS height of 600 and a ratio of 2, a point at y 100 lands at 1200 - 200 =
  // 1000.
  return Vec2{cssX * pixelRatio, height - cssY * pixelRatio};
}

Rect PageMetrics::SafeArea(const SafeAreaInsets& insets) const {
  const float width = static_cast<float>(PixelWidth());
  const float height = static_cast<float>(PixelHeight());
  // Insets that together exceed the screen leave an empty area at their edge, never a negative one.
  const float left = std::min(NonNegative(insets.left) * pixelRatio, width);
  // Left is served first: on a width of 100, insets of 80 and 40 leave right only 20 and the area
  // 0 wide.
  const float right = std::min(NonNegative(insets.right) * pixelRatio, width - left);
  const float bottom = std::min(NonNegative(insets.bottom) * pixelRatio, height);
  const float top = std::min(NonNegative(insets.top) * pixelRatio, height - bottom);
  return Rect{left, bottom, width - left - right, height - bottom - top};
}

PageMetrics SanitisedMetrics(float cssWidth, float cssHeight, float pixelRatio) {
  const float ratio = Positive(pixelRatio, 1.0f);
  // Dividing by the ratio makes the fallback one device pixel: at ratio 2 it is 0.5 CSS pixels.
  return PageMetrics{Positive(cssWidth, 1.0f / ratio), Positive(cssHeight, 1.0f / ratio), ratio};
}

}  // namespace engine
