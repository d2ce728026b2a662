#include "src/kit/motion/CameraAutoFit.hpp"

#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"

namespace PLGameplay {

ENGINE_REGISTER(CameraAutoFit, "PLGameplay.CameraAutoFit")

void CameraAutoFit::Start() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  // A screen without area has no shape to fit.
  if (width <= 0 || height <= 0) return;
  const float a = (static_cast<float>(width) / static_cast<float>(height)) / DESIGN_ASPECT;
  if (a < 1.0f) {
    // Narrower than the design: bars above and below.
    camera->SetRect({0, (1.0f - a) * 0.5f, 1, a});
  } else {
    // Wider than the design: bars left and right.
    camera->SetRect({(1.0f - 1.0f / a) * 0.5f, 0, 1.0f / a, 1});
  }
}

}  // namespace PLGameplay
