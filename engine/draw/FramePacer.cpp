/*
 * Computes when frames may start; the waiting itself is left to the caller.
 */
#include "engine/draw/FramePacer.hpp"

namespace engine {

FramePacer::Clock::duration FramePacer::PeriodOf(int32_t targetFrameRate) {
  const int32_t fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, int32_t targetFrameRate) {
  const Clock::time_point next = slot_ + PeriodOf(targetFrameRate);
  // At 50 fps with slot_ at 100 ms, now = 110 gives 120 and now = 130 gives 130.
  slot_ = started_ && now <= next ? next : now;
  started_ = true;
  return slot_;
}

}  // namespace engine
