// The shared random generator's ranges and repeatability, and log capture.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"

namespace {

TEST(Random, SameSeedGivesTheSameSequence) {
  engine::Random::InitState(42);
  std::vector<int32_t> a;
  for (int i = 0; i < 20; ++i) a.push_back(engine::Random::Range(0, 1000));
  // Seeding again restarts the sequence, whatever was drawn in between.
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), a[static_cast<std::size_t>(i)]);
  engine::Random::InitState(43);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += engine::Random::Range(0, 1000) == a[static_cast<std::size_t>(i)];
  // Two unrelated sequences agree in about 20/1000 = 0.02 places on average, so fewer than 5
  // leaves ample room for chance.
  EXPECT_LT(same, 5);
}

TEST(Random, RangesStayInsideTheirBounds) {
  engine::Random::InitState(7);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = engine::Random::Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    sawMin |= v == -3;
    // The integer range leaves out its maximum, so 2 is the largest result; the float range may
    // include its own. With 2000 draws over six integers, both ends are practically sure to turn
    // up.
    sawMaxMinusOne |= v == 2;
    float f = engine::Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float u = engine::Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(engine::Random::Range(5, 5), 5) << "an empty range gives its minimum";
  // A reversed range also gives its first argument.
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

TEST(Log, CaptureSeesEntriesWithLevelAndContextAndRestoresTheSink) {
  // The count runs on across tests, so only the difference is compared. An error counts even while
  // a capture holds it.
  int before = engine::Log::ErrorCount();
  {
    engine::LogCapture capture;
    engine::Log::Debug("Hospital/Room 1", "door {}", "opened");
    engine::Log::Error("Bank", "purchase of {} failed", 5);
    // The debug entry is recorded as well, although that level is off outside the capture.
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Debug);
    EXPECT_EQ(capture.Entries()[0].context, "Hospital/Room 1");
    EXPECT_EQ(capture.Entries()[1].message, "purchase of 5 failed");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("opened"));
  }
  EXPECT_EQ(engine::Log::ErrorCount(), before + 1);
  EXPECT_FALSE(engine::Log::Enabled(engine::LogLevel::Debug)) << "the previous minimum level is back";
}

}  // namespace
