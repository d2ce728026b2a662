#pragma once
// A headless world for tests: fixed 1/60 s steps, made current on construction.
#include "engine/core/World.hpp"

namespace testing_support {

class TestWorld {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  TestWorld() { world_.MakeCurrent(); }
  engine::World& world() { return world_; }
  engine::World* operator->() { return &world_; }
  // Runs `frames` whole frames.
  void Step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) world_.Step(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void StepSeconds(float seconds, float dt = kStep) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
  }

 private:
  engine::World world_;
};

}  // namespace testing_support
