/*
 * Turns a screen size into one scale factor, either the fixed one or the screen-to-reference
 * ratios combined by the match mode.
 */
#include "engine/ui/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER(CanvasScaler, "UI.CanvasScaler")

namespace {
// Zero, negative, infinite and NaN scales become 1, so callers can divide by the result.
float PositiveOr1(float s) { return std::isfinite(s) && s > 0 ? s : 1.0f; }
}  // namespace

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return PositiveOr1(scaleFactor_);
  // The test is negated so that NaN sizes also end here.
  if (!(screenWidth > 0 && screenHeight > 0 && referenceResolution_.x > 0 && referenceResolution_.y > 0))
    return 1.0f;
  float wide = screenWidth / referenceResolution_.x;
  float high = screenHeight / referenceResolution_.y;
  switch (matchMode_) {
    case ScreenMatchMode::Expand:
      return PositiveOr1(std::min(wide, high));
    case ScreenMatchMode::Shrink:
      return PositiveOr1(std::max(wide, high));
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float t = std::clamp(match_, 0.0f, 1.0f);
  // Ratios 1 and 4 at match 0.5 have logarithms 0 and 2, which blend to 1 and give scale 2, not
  // the linear 2.5.
  float logScale = std::log2(wide) + (std::log2(high) - std::log2(wide)) * t;
  return PositiveOr1(std::exp2(logScale));
}

void CanvasScaler::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("uiScaleMode", scaleMode_);
  v.Field("referenceResolution", referenceResolution_);
  v.Field("screenMatchMode", matchMode_);
  v.Field("matchWidthOrHeight", match_);
  v.Field("scaleFactor", scaleFactor_);
}

}  // namespace engine
