#pragma once
// Where pointer input comes from. A platform (window, browser) feeds presses, moves
// and releases as they happen; the world's input stage collects everything that
// arrived since the previous frame, in arrival order.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/PointerEvent.hpp"

namespace engine {

struct WorldClock;

class InputBackend {
 public:
  virtual ~InputBackend() = default;

  void FeedPress(int32_t pointerId, Vec2 position) { Feed({PointerEvent::Type::Press, pointerId, position}); }
  void FeedMove(int32_t pointerId, Vec2 position) { Feed({PointerEvent::Type::Move, pointerId, position}); }
  void FeedRelease(int32_t pointerId, Vec2 position) { Feed({PointerEvent::Type::Release, pointerId, position}); }
  void Feed(const PointerEvent& event) { fed_.push_back(event); }

  // Appends the events that belong to the frame now starting (`clock` already
  // holds its frame number and time) and forgets them.
  virtual void Collect(const WorldClock& clock, std::vector<PointerEvent>& out);

 private:
  std::vector<PointerEvent> fed_;
};

}  // namespace engine
