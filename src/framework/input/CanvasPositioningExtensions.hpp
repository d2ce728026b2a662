#pragma once
// Conversions from world, viewport and screen positions to positions on a canvas,
// relative to the canvas's centre in canvas units (z always 0), and a random point
// of the world in view of the main camera.
#include "engine/core/Math.hpp"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace PLGameplay {

class CanvasPositioningExtensions {
 public:
  // Uses the main camera when `camera` is null; zero when there is no camera at all.
  static engine::Vec3 WorldToCanvasPosition(engine::Canvas& canvas, engine::Vec3 worldPosition,
                                            engine::Camera* camera = nullptr);
  // (viewport - (0.5, 0.5, 0)) times (canvas width, canvas height, 0).
  static engine::Vec3 ViewportToCanvasPosition(engine::Canvas& canvas, engine::Vec3 viewportPosition);
  static engine::Vec3 ScreenToCanvasPosition(engine::Canvas& canvas, engine::Vec3 screenPosition);
  // A uniformly random viewport point of the main camera at depth 0, with z = zPos.
  static engine::Vec3 GetRandomVisableWorldPoint(float zPos);
};

}  // namespace PLGameplay
