#pragma once
// A desktop window the game is drawn in, seen without its platform: a back end
// (engine/gl: GLFW) reports what happens through the Handle* calls and this class
// turns it into engine terms. The mouse's left button is the primary pointer, in
// screen pixels with the origin bottom-left; the framebuffer size is the Screen
// size; losing focus or being minimised pauses, getting both back resumes (the
// handler hears each change once); closing asks the game loop to stop.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class InputBackend;
class RenderDevice;

struct WindowOptions {
  int32_t width = 540;
  int32_t height = 960;
  std::string title = "Hospital";
  bool resizable = true;
  bool visible = true;
  int32_t samples = 4;  // multisampling; 0 for none
};

class Window {
 public:
  virtual ~Window() = default;

  virtual RenderDevice& device() = 0;
  // Delivers what happened since the last call.
  virtual void PollEvents() = 0;
  // The same, waiting up to `seconds` for something to happen.
  virtual void WaitEvents(double seconds) = 0;
  // Shows the frame drawn into the device.
  virtual void Present() = 0;

  bool closeRequested() const { return closeRequested_; }
  bool paused() const { return !focused_ || iconified_; }
  int32_t framebufferWidth() const { return framebufferWidth_; }
  int32_t framebufferHeight() const { return framebufferHeight_; }

  // Where pointer events go (null: nowhere); the input system owns the back end.
  void SetInputBackend(InputBackend* backend) { input_ = backend; }
  void SetPauseHandler(std::function<void(bool paused)> handler) { onPause_ = std::move(handler); }

  // A window position (pixels of the window, origin top-left) in screen pixels.
  static Vec2 ToScreenPixels(double x, double y, int32_t windowW, int32_t windowH, int32_t framebufferW,
                             int32_t framebufferH);

  // What the platform reports. Positions are window coordinates (origin top-left).
  void HandleMouseButton(bool pressed, double x, double y);
  void HandleCursorMove(double x, double y);
  void HandleFocus(bool focused);
  void HandleIconify(bool iconified);
  void HandleWindowSize(int32_t width, int32_t height);
  void HandleFramebufferSize(int32_t width, int32_t height);
  void HandleCloseRequest() { closeRequested_ = true; }

 private:
  void PauseChanged(bool wasPaused);
  Vec2 ScreenPoint(double x, double y) const;

  InputBackend* input_ = nullptr;
  std::function<void(bool)> onPause_;
  bool focused_ = true;
  bool iconified_ = false;
  bool pointerDown_ = false;
  bool closeRequested_ = false;
  int32_t windowWidth_ = 0, windowHeight_ = 0;
  int32_t framebufferWidth_ = 0, framebufferHeight_ = 0;
};

}  // namespace engine
