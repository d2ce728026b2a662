#pragma once
// A headless world for tests: fixed 1/60 s steps, made current on construction.
// When it goes, process-wide state (singletons, static events) is reset too.
#include <memory>

#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"

namespace testing_support {

class TestWorld {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  TestWorld() : world_(std::make_unique<engine::World>()) { world_->MakeCurrent(); }
  ~TestWorld() {
    world_.reset();
    engine::StaticState::ResetAll();
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  // Runs `frames` whole frames.
  void Step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) world_->Step(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void StepSeconds(float seconds, float dt = kStep) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
  }

 private:
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
