#pragma once
// The root of a UI tree drawn over the screen. A canvas with no canvas above it
// (a root canvas) drives its own rect transform to cover the screen: its size in
// canvas units is the screen size divided by the scale factor of the canvas scaler
// on the same object, and its corners land on the screen's corners. A canvas under
// another canvas is part of that canvas's drawing and only groups its subtree; when
// its component is disabled, the subtree is neither drawn nor hit.
//
// Draw order is hierarchy order within a canvas; root canvases draw by sorting
// order (higher on top), equal orders in hierarchy order.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/KeptComponent.hpp"

namespace engine {

class CanvasScaler;
class RectTransform;

class Canvas : public Behaviour {
  ENGINE_OBJECT(Canvas, Behaviour)
 public:
  // Only overlay canvases exist: drawn on top of the 3D view, in screen pixels.
  enum class RenderMode { ScreenSpaceOverlay = 0 };

  RenderMode renderMode() const { return renderMode_; }
  int32_t sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }

  // No other canvas above it in the hierarchy.
  bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is one).
  Canvas* rootCanvas();
  // Screen pixels per canvas unit (the root canvas's scaler decides).
  float scaleFactor();

  RectTransform* rectTransform() const;
  // Sets a root canvas's rect transform from the screen size and the scaler.
  void DriveRect();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  // The scaler on this canvas's object (GetComponent's answer), looked up again only
  // when the object's components change: the layout asks every frame.
  CanvasScaler* OwnScaler() const;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int32_t sortingOrder_ = 0;
  KeptComponent<CanvasScaler> ownScaler_;
};

}  // namespace engine
