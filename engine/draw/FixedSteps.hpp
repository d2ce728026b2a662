#pragma once
// Plays the world in fixed steps whatever the display's refresh rate. Each drawn
// frame reports how long it has been since the previous one; the time owed to the
// game is paid in whole steps of 1 / target frame rate (the default rate when the
// game sets none), at most kMaxStepsPerFrame of them, and the frame then draws the
// latest state once. A fast display (120, 144 Hz) draws some frames without a step;
// a slow one (30 Hz) runs two steps per drawn frame; a stall longer than the cap
// drops the rest, so the game slows down instead of running a burst of catch-up
// steps. Input that arrives between steps waits in the input back end for the next.
#include <cstdint>

namespace engine {

class World;

// The arithmetic alone: time owed, turned into a number of steps.
class StepClock {
 public:
  static constexpr int kMaxStepsPerFrame = 4;

  // Steps due for a frame drawn `elapsedSeconds` after the previous one.
  int Advance(double elapsedSeconds, double stepSeconds);
  // Forgets the time owed (after a pause, so the time away is not played).
  void Reset() { owed_ = 0; }
  double owed() const { return owed_; }

 private:
  double owed_ = 0;
};

// The world's side: while it exists the renderer draws once per drawn frame, not
// in every step's render stage.
class FixedSteps {
 public:
  explicit FixedSteps(World& world);
  ~FixedSteps();
  FixedSteps(const FixedSteps&) = delete;
  FixedSteps& operator=(const FixedSteps&) = delete;

  // One drawn frame: the steps due, then a draw of the state they left (when the
  // renderer has a device). Returns the number of steps run.
  int Frame(double elapsedSeconds);
  void Reset() { clock_.Reset(); }
  // The length of one step: 1 / the world's target frame rate.
  double StepSeconds() const;
  uint64_t steps() const { return steps_; }

 private:
  World& world_;
  StepClock clock_;
  uint64_t steps_ = 0;
};

}  // namespace engine
