#pragma once
// The world's input stage: collects the back end's pointer events at the start of
// each frame and turns them into that frame's state (engine::Input reads it). The
// frame's events stay available in order for the UI event system, which runs in
// the same stage right after.
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/InputBackend.hpp"
#include "engine/input/InputState.hpp"

namespace engine {

class InputSystem final : public WorldSystem {
 public:
  explicit InputSystem(World& world);

  InputBackend& backend() { return *backend_; }
  // Replaces the back end; pointers still held under the old one are released in
  // the next frame, so nothing stays pressed forever.
  template <class B>
  B& SetBackend(std::unique_ptr<B> backend) {
    B& ref = *backend;
    ReplaceBackend(std::move(backend));
    return ref;
  }

  const InputState& state() const { return state_; }
  // This frame's events after cleaning (stray releases dropped, repeated presses
  // turned into moves), in arrival order.
  const std::vector<PointerEvent>& frameEvents() const { return frameEvents_; }

 private:
  void ReplaceBackend(std::unique_ptr<InputBackend> backend);
  void Step();

  World& world_;
  std::unique_ptr<InputBackend> backend_;
  bool releaseHeld_ = false;
  InputState state_;
  std::vector<PointerEvent> incoming_;
  std::vector<PointerEvent> frameEvents_;
};

}  // namespace engine
