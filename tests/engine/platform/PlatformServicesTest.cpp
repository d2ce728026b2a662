#include "engine/platform/PlatformServices.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::platform::kRecordedCallLimit;
using engine::platform::RecordedPlatformCalls;

std::string Vibration(std::size_t i) { return "performHapticFeedback(" + std::to_string(i) + ")"; }

// A long session vibrates on every patient: the record must stay bounded yet keep
// the latest calls in the order they came.
TEST(PlatformServicesTest, RecordKeepsTheLatestCallsInOrderWithinItsBound) {
  engine::platform::ClearRecordedPlatformCalls();
  const std::size_t total = 5 * kRecordedCallLimit + 7;
  for (std::size_t i = 0; i < total; ++i) {
    engine::platform::Android().PerformHapticFeedback(static_cast<int>(i));
    ASSERT_LE(RecordedPlatformCalls().size(), 2 * kRecordedCallLimit);
  }
  const auto& calls = RecordedPlatformCalls();
  ASSERT_GE(calls.size(), kRecordedCallLimit);
  const std::size_t first = total - calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i], Vibration(first + static_cast<std::size_t>(i)));

  // Below the bound nothing is dropped.
  engine::platform::ClearRecordedPlatformCalls();
  for (std::size_t i = 0; i < kRecordedCallLimit; ++i)
    engine::platform::Android().PerformHapticFeedback(static_cast<int>(i));
  EXPECT_EQ(RecordedPlatformCalls().size(), kRecordedCallLimit);
  EXPECT_EQ(RecordedPlatformCalls().front(), Vibration(0));
}

}  // namespace
