#include "engine/web/TouchRouter.hpp"

#include <algorithm>

namespace engine {

int32_t TouchRouter::FreePointerId() const {
  for (int32_t id = 0;; ++id)
    if (std::none_of(touches_.begin(), touches_.end(), [id](const ActiveTouch& t) { return t.pointerId == id; }))
      return id;
}

const TouchRouter::ActiveTouch* TouchRouter::Find(int64_t touchId) const {
  auto it = std::find_if(touches_.begin(), touches_.end(), [touchId](const ActiveTouch& t) { return t.touchId == touchId; });
  return it == touches_.end() ? nullptr : &*it;
}

bool TouchRouter::IsEmulatedMouse(double timeMs) const {
  if (!touches_.empty()) return true;
  return sawTouch_ && timeMs - lastTouchMs_ < kEmulatedMouseWindowMs;
}

void TouchRouter::TouchStart(int64_t touchId, float cssX, float cssY, double timeMs) {
  sawTouch_ = true;
  lastTouchMs_ = timeMs;
  // A second start for a finger already down (a lost end) moves it instead of pressing twice.
  if (const ActiveTouch* touch = Find(touchId)) {
    backend_->FeedMove(touch->pointerId, metrics_.ToScreen(cssX, cssY));
    return;
  }
  if (mouseDown_) {
    // A finger landing while the mouse button is held: the mouse press is over.
    mouseDown_ = false;
    backend_->FeedRelease(0, metrics_.ToScreen(cssX, cssY));
  }
  const int32_t pointerId = FreePointerId();
  touches_.push_back({touchId, pointerId});
  backend_->FeedPress(pointerId, metrics_.ToScreen(cssX, cssY));
}

void TouchRouter::TouchMove(int64_t touchId, float cssX, float cssY, double timeMs) {
  lastTouchMs_ = timeMs;
  if (const ActiveTouch* touch = Find(touchId)) backend_->FeedMove(touch->pointerId, metrics_.ToScreen(cssX, cssY));
}

void TouchRouter::TouchEnd(int64_t touchId, float cssX, float cssY, double timeMs) {
  lastTouchMs_ = timeMs;
  auto it = std::find_if(touches_.begin(), touches_.end(), [touchId](const ActiveTouch& t) { return t.touchId == touchId; });
  if (it == touches_.end()) return;
  backend_->FeedRelease(it->pointerId, metrics_.ToScreen(cssX, cssY));
  touches_.erase(it);
}

void TouchRouter::MouseDown(float cssX, float cssY, double timeMs) {
  if (IsEmulatedMouse(timeMs) || mouseDown_) return;
  mouseDown_ = true;
  backend_->FeedPress(0, metrics_.ToScreen(cssX, cssY));
}

void TouchRouter::MouseMove(float cssX, float cssY, double timeMs) {
  if (!mouseDown_ || IsEmulatedMouse(timeMs)) return;
  backend_->FeedMove(0, metrics_.ToScreen(cssX, cssY));
}

// A release always ends a press the router let through, emulated window or not.
void TouchRouter::MouseUp(float cssX, float cssY, double /*timeMs*/) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  backend_->FeedRelease(0, metrics_.ToScreen(cssX, cssY));
}

}  // namespace engine
