#pragma once
// Routes the page's touch and mouse events into the engine's input back end: one
// press per finger, pointer ids counted up from 0 in the order fingers land, and
// the mouse as pointer 0. Browsers follow a touch with emulated mouse events at
// the same place; mouse events while a finger is down, or shortly after the last
// touch, are those and are dropped, so a tap counts once.
#include <cstdint>
#include <vector>

#include "engine/input/InputBackend.hpp"
#include "engine/web/PageMetrics.hpp"

namespace engine {

class TouchRouter {
 public:
  // How long after the last touch a mouse event is taken as the browser's emulation.
  static constexpr double kEmulatedMouseWindowMs = 1000;

  explicit TouchRouter(InputBackend& backend) : backend_(&backend) {}

  void SetMetrics(const PageMetrics& metrics) { metrics_ = metrics; }
  const PageMetrics& metrics() const { return metrics_; }

  // `touchId` is the browser's Touch.identifier; positions are CSS pixels from the
  // canvas' top-left corner; `timeMs` is the event's time stamp.
  void TouchStart(int64_t touchId, float cssX, float cssY, double timeMs);
  void TouchMove(int64_t touchId, float cssX, float cssY, double timeMs);
  // A cancelled touch (the browser took the gesture) ends like a lifted finger.
  void TouchEnd(int64_t touchId, float cssX, float cssY, double timeMs);

  void MouseDown(float cssX, float cssY, double timeMs);
  void MouseMove(float cssX, float cssY, double timeMs);
  void MouseUp(float cssX, float cssY, double timeMs);

  int ActiveTouches() const { return static_cast<int>(touches_.size()); }

 private:
  struct ActiveTouch {
    int64_t touchId;
    int32_t pointerId;
  };
  int32_t FreePointerId() const;
  const ActiveTouch* Find(int64_t touchId) const;
  bool IsEmulatedMouse(double timeMs) const;

  InputBackend* backend_;
  PageMetrics metrics_;
  std::vector<ActiveTouch> touches_;
  double lastTouchMs_ = 0;
  bool sawTouch_ = false;
  bool mouseDown_ = false;
};

}  // namespace engine
