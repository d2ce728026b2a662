#pragma once
// Keeps frames to a target rate: after each frame it says when the next may start.
// Frame slots follow each other at exact periods, so the rate holds on average even
// when sleeping wakes a little late; a frame that ended after its successor's slot
// had passed starts a fresh schedule at once instead of rushing to catch up.
#include <chrono>
#include <cstdint>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The rate used when the game asks for none (-1: "as fast as the platform allows").
  static constexpr int32_t kDefaultFrameRate = 60;

  // When the next frame may start, given that the current one ended at `now`
  // (the first call, and a late frame, give `now`).
  Clock::time_point Next(Clock::time_point now, int32_t targetFrameRate);

  static Clock::duration PeriodOf(int32_t targetFrameRate);

 private:
  bool started_ = false;
  Clock::time_point slot_{};  // when the current frame was due to start
};

}  // namespace engine
