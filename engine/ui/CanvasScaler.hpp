#pragma once
// Decides how many screen pixels one canvas unit takes. "Scale with screen size"
// keeps a layout authored for a reference resolution: the scale follows the screen
// width, the height, or a blend of both (matched on a logarithmic scale, so a
// screen twice as wide and half as high scales by 1 at match 0.5). Only the scaler
// on a root canvas's object counts; disabled, it gives a scale of 1.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class CanvasScaler : public Behaviour {
  ENGINE_OBJECT(CanvasScaler, Behaviour)
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode {
    MatchWidthOrHeight = 0,  // blend by matchWidthOrHeight: 0 follows width, 1 follows height
    Expand = 1,              // the whole reference area stays visible (the smaller ratio)
    Shrink = 2               // the reference area fills the screen (the larger ratio)
  };

  ScaleMode uiScaleMode() const { return scaleMode_; }
  void SetUiScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  // The scale used in constant pixel size mode.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }

  // Scale for a screen of the given size in pixels; always positive and finite
  // (degenerate sizes and resolutions fall back to 1).
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;

  void Reflect(ReflectVisitor& v) override;

 private:
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution_{1080, 1920};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0;
  float scaleFactor_ = 1;
};

}  // namespace engine
