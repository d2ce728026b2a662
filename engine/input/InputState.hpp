#pragma once
// The pointer state of one frame, built from the frame's pointer events: which
// fingers are down, where, in which phase, and the primary pointer (id 0) seen as
// mouse button 0. A press and a release in the same frame both count: the button
// reads "down this frame" and "up this frame".
#include <cstdint>
#include <vector>

#include "engine/input/PointerEvent.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class InputState {
 public:
  InputState();

  // Starts a frame: fingers released last frame are dropped, held ones become stationary.
  void BeginFrame();
  // Applies one event. Returns false for events that do not fit the state and are
  // dropped (a release of a pointer that is not down); a press of a pointer that is
  // already down counts as a move.
  bool Apply(PointerEvent& event);
  // Finishes the frame: phases and the touch list are settled.
  void EndFrame();
  // Releases every held pointer at its last position (a back end went away).
  void ReleaseAll(std::vector<PointerEvent>& out) const;

  bool primaryDown() const { return primaryDown_; }
  bool primaryUp() const { return primaryUp_; }
  bool primaryHeld() const { return primaryHeld_; }
  // Last known position of the primary pointer, also after release (and on hover).
  Vec2 primaryPosition() const { return primaryPosition_; }

  // Fingers down now or released this frame, in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }
  // Position of a pointer that is down or was released this frame.
  bool PointerPosition(int32_t pointerId, Vec2* position) const;

 private:
  struct Track {
    int32_t id = 0;
    Vec2 position;
    Vec2 frameStart;
    bool held = false;
    bool began = false;
    bool ended = false;
  };
  Track* Find(int32_t id);
  const Track* Find(int32_t id) const;
  Track& FindOrAdd(int32_t id, Vec2 position);

  std::vector<Track> tracks_;
  std::vector<Touch> touches_;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  bool primaryHeld_ = false;
  Vec2 primaryPosition_;
};

}  // namespace engine
