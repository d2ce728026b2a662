#pragma once
// Letterboxes or pillarboxes the camera of its object so the design shape of the screen
// (width / height = 0.56097174) is always shown whole.
#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class CameraAutoFit : public engine::Behaviour {
  ENGINE_OBJECT(CameraAutoFit, engine::Behaviour)

  static constexpr float DESIGN_ASPECT = 0.56097174f;

  void Start() override;
};

}  // namespace PLGameplay
