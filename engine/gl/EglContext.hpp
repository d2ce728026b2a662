#pragma once
// An OpenGL 3.3 core (or OpenGL ES 3.0) context through EGL that needs no display
// server: Mesa's surfaceless platform first, then the default display (kept
// initialized for the life of the process). It has no window surface; draw into
// framebuffer objects.
#include <memory>
#include <string>

#include "engine/gl/GlShaders.hpp"

namespace engine::gl {

class EglContext {
 public:
  // Creates the context and makes it current; null with `error` set.
  static std::unique_ptr<EglContext> Create(GlFlavor flavor, std::string* error);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool MakeCurrent();

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // a 1x1 pbuffer where surfaceless contexts are not offered
};

}  // namespace engine::gl
