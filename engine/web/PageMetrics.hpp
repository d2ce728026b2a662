#pragma once
// The page's canvas as the browser measures it (CSS pixels and the device pixel
// ratio), turned into the engine's screen pixels: origin bottom-left, y up.
#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"

namespace engine {

struct SafeAreaInsets {
  float top = 0, right = 0, bottom = 0, left = 0;  // CSS pixels
};

struct PageMetrics {
  float cssWidth = 0;
  float cssHeight = 0;
  float pixelRatio = 1;

  // The canvas' drawing-buffer size: whole device pixels, at least one.
  int PixelWidth() const;
  int PixelHeight() const;
  // A point in CSS pixels from the canvas' top-left corner, in screen pixels.
  Vec2 ToScreen(float cssX, float cssY) const;
  // The part of the screen the insets (notch, rounded corners, home bar) leave free.
  Rect SafeArea(const SafeAreaInsets& insets) const;
};

// Sizes a browser may report are clamped to something usable: a ratio that is not
// a positive finite number counts as 1, a size that is not positive as 1 pixel.
PageMetrics SanitisedMetrics(float cssWidth, float cssHeight, float pixelRatio);

}  // namespace engine
