#pragma once
// Starts the analytics service SDK and the social-network SDK and reports app
// activations to the social network.
#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class Analytics : public engine::Behaviour {
  ENGINE_OBJECT(Analytics, engine::Behaviour)
 public:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;

 private:
  static void ReportActivation();
};

}  // namespace PLGameplay
