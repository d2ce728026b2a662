#include "engine/draw/Window.hpp"

#include "engine/core/Screen.hpp"
#include "engine/input/InputBackend.hpp"

namespace engine {

Vec2 Window::ToScreenPixels(double x, double y, int32_t windowW, int32_t windowH, int32_t framebufferW,
                            int32_t framebufferH) {
  // High-density displays have more framebuffer pixels than window units.
  const double sx = windowW > 0 ? static_cast<double>(framebufferW) / windowW : 1.0;
  const double sy = windowH > 0 ? static_cast<double>(framebufferH) / windowH : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(static_cast<double>(framebufferH) - y * sy)};
}

Vec2 Window::ScreenPoint(double x, double y) const {
  return ToScreenPixels(x, y, windowWidth_, windowHeight_, framebufferWidth_, framebufferHeight_);
}

void Window::HandleMouseButton(bool pressed, double x, double y) {
  if (pressed == pointerDown_) return;
  pointerDown_ = pressed;
  if (!input_) return;
  if (pressed)
    input_->FeedPress(0, ScreenPoint(x, y));
  else
    input_->FeedRelease(0, ScreenPoint(x, y));
}

void Window::HandleCursorMove(double x, double y) {
  if (input_) input_->FeedMove(0, ScreenPoint(x, y));
}

void Window::PauseChanged(bool wasPaused) {
  if (paused() != wasPaused && onPause_) onPause_(paused());
}

void Window::HandleFocus(bool focused) {
  const bool was = paused();
  focused_ = focused;
  // A release that happens while another window has the focus never reaches us.
  if (!focused && pointerDown_) {
    pointerDown_ = false;
    if (input_) input_->FeedRelease(0, {-1, -1});
  }
  PauseChanged(was);
}

void Window::HandleIconify(bool iconified) {
  const bool was = paused();
  iconified_ = iconified;
  PauseChanged(was);
}

void Window::HandleWindowSize(int32_t width, int32_t height) {
  windowWidth_ = width;
  windowHeight_ = height;
}

void Window::HandleFramebufferSize(int32_t width, int32_t height) {
  // A minimised window reports a zero size; the game keeps the last real one.
  if (width <= 0 || height <= 0) return;
  framebufferWidth_ = width;
  framebufferHeight_ = height;
  Screen::SetSize(width, height);
}

}  // namespace engine
