#pragma once
// Something the platform owns that frames are drawn into through a render device:
// an offscreen picture (screenshots, tests) or, with more to it, a window.
#include <cstdint>

namespace engine {

class RenderDevice;

class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  virtual RenderDevice& device() = 0;
  // How the surface was made, for messages ("EGL surfaceless", "hidden GLFW window").
  virtual const char* kind() const = 0;
};

}  // namespace engine
