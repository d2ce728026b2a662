#pragma once
// Input back end driven by a script instead of a device: tests and the headless
// simulator queue presses, moves and releases at positions, for the next frame or
// for a given frame number or time. Several fingers are told apart by pointer id.
//
//   auto& input = ScriptedInput::Install(world);
//   input.Tap(540, 960);                               // down and up in the next frame
//   input.Press(100, 100, When::AtFrame(10), 1);       // second finger at frame 10
//   input.Release(300, 100, When::AtTime(0.5), 1);
//
// Due events are delivered in the order they were queued.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/InputBackend.hpp"

namespace engine {

class World;

// When a scripted event reaches the game.
struct When {
  enum class Kind { NextFrame, Frame, Time };
  Kind kind = Kind::NextFrame;
  uint64_t frame = 0;
  double time = 0;

  // The input stage of the next frame.
  static When Now() { return {}; }
  // The frame whose frame number (WorldClock::frameCount) is `frameCount`, or the
  // next frame if that one has already run.
  static When AtFrame(uint64_t frameCount) { return {Kind::Frame, frameCount, 0}; }
  // The first frame whose unscaled time has reached `seconds` (input does not stop
  // when the game's time scale is 0).
  static When AtTime(double seconds) { return {Kind::Time, 0, seconds}; }
};

class ScriptedInput final : public InputBackend {
 public:
  // Makes a scripted back end the input of `world` and returns it.
  static ScriptedInput& Install(World& world);

  ScriptedInput& Press(float x, float y, When when = When::Now(), int32_t pointerId = 0);
  ScriptedInput& Move(float x, float y, When when = When::Now(), int32_t pointerId = 0);
  ScriptedInput& Release(float x, float y, When when = When::Now(), int32_t pointerId = 0);
  // Press and release at the same place in the same frame.
  ScriptedInput& Tap(float x, float y, When when = When::Now(), int32_t pointerId = 0);

  // Events queued but not yet delivered.
  std::size_t pendingCount() const { return scheduled_.size(); }
  void Clear() { scheduled_.clear(); }

  void Collect(const WorldClock& clock, std::vector<PointerEvent>& out) override;

 private:
  struct Scheduled {
    When when;
    PointerEvent event;
  };
  ScriptedInput& Queue(PointerEvent::Type type, float x, float y, When when, int32_t pointerId);
  static bool IsDue(const When& when, const WorldClock& clock);

  std::vector<Scheduled> scheduled_;
};

}  // namespace engine
