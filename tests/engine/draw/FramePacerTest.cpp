// Frame pacing on a made-up clock: slots at exact periods, a fresh start after a long
// frame, and the default rate when the game asks for none.
#include "engine/draw/FramePacer.hpp"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FramePacerTest, SlotsFollowAtExactPeriods) {
  FramePacer pacer;
  const Clock::time_point t0{};
  const auto period = FramePacer::PeriodOf(50);  // 20 ms
  EXPECT_EQ(period, milliseconds(20));
  Clock::time_point slot = pacer.Next(t0, 50);
  EXPECT_EQ(slot, t0);
  // Frames taking 5 ms, with the sleep waking 1 ms late, still start every 20 ms.
  for (int i = 1; i <= 5; ++i) {
    const Clock::time_point ended = slot + milliseconds(1) + milliseconds(5);
    slot = pacer.Next(ended, 50);
    EXPECT_EQ(slot, t0 + period * i) << i;
  }
}

TEST(FramePacerTest, ALongFrameStartsAFreshSchedule) {
  FramePacer pacer;
  const Clock::time_point t0{};
  pacer.Next(t0, 100);  // slot at 0, period 10 ms
  // Ending at 25 ms: the slot at 10 ms has passed; go at once instead of rushing two frames.
  EXPECT_EQ(pacer.Next(t0 + milliseconds(25), 100), t0 + milliseconds(25));
  EXPECT_EQ(pacer.Next(t0 + milliseconds(27), 100), t0 + milliseconds(35));
  // Ending exactly at the next slot keeps the schedule.
  EXPECT_EQ(pacer.Next(t0 + milliseconds(45), 100), t0 + milliseconds(45));
}

TEST(FramePacerTest, NoTargetMeansTheDefaultRate) {
  EXPECT_EQ(FramePacer::PeriodOf(-1), FramePacer::PeriodOf(FramePacer::kDefaultFrameRate));
  EXPECT_EQ(FramePacer::PeriodOf(0), FramePacer::PeriodOf(FramePacer::kDefaultFrameRate));
  EXPECT_NEAR(std::chrono::duration<double>(FramePacer::PeriodOf(30)).count(), 1.0 / 30, 1e-9);
  FramePacer pacer;
  const Clock::time_point t0{};
  pacer.Next(t0, -1);
  EXPECT_LT(pacer.Next(t0 + microseconds(100), -1) - t0 - FramePacer::PeriodOf(60), microseconds(1));
}

}  // namespace
