/*
 * Runs as work of the world's input stage: each step gathers the back end's events, applies them
 * to the state and keeps the accepted ones for later readers.
 */
#include "engine/input/InputSystem.hpp"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world), backend_(std::make_unique<InputBackend>()) {
  incoming_.reserve(32);
  frameEvents_.reserve(32);
  world.AddStageWork(FrameStage::Input, [this] { Step(); });
}

void InputSystem::ReplaceBackend(std::unique_ptr<InputBackend> backend) {
  // Destroys the old back end, along with any events it had not yet delivered and any reference
  // taken to it.
  backend_ = std::move(backend);
  releaseHeld_ = true;
}

void InputSystem::Step() {
  incoming_.clear();
  frameEvents_.clear();
  if (releaseHeld_) {
    // These releases go ahead of the new back end's events, so a press there with the same pointer
    // id counts as a fresh press and not as a move.
    state_.ReleaseAll(incoming_);
    releaseHeld_ = false;
  }
  backend_->Collect(world_.clock(), incoming_);
  state_.BeginFrame();
  for (PointerEvent& event : incoming_)
    if (state_.Apply(event)) frameEvents_.push_back(event);
  state_.EndFrame();
}

}  // namespace engine
