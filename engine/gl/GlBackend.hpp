#pragma once
// Opening the OpenGL back end: a desktop window, or an offscreen picture of a given
// size (screenshots, tests). No GL, EGL or GLFW header comes with this one.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/draw/RenderSurface.hpp"
#include "engine/draw/Window.hpp"

namespace engine::gl {

enum class OffscreenContext {
  Any,          // EGL when it works, else a hidden GLFW window
  Egl,          // EGL only (needs no display server)
  HiddenWindow  // a hidden GLFW window only (needs a display)
};

struct OffscreenOptions {
  int32_t width = 540;
  int32_t height = 960;
  int32_t samples = 4;
  OffscreenContext context = OffscreenContext::Any;
  // Draw through OpenGL ES 3.0, what browsers offer as WebGL 2 (EGL only), to check
  // that the back end stays within it.
  bool gles = false;
};

// Null with `error` set when no window can be opened (no display, no OpenGL 3.3).
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string* error);
// Null with `error` set (every way tried is named) when no context can be made.
std::unique_ptr<RenderSurface> OpenOffscreen(const OffscreenOptions& options, std::string* error);

}  // namespace engine::gl
