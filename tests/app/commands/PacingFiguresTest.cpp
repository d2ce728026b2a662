// Pacing figures from small hand-made run records: what each figure counts and
// what it says when something never happened.
#include "app/PacingFigures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::PacingRecord;

PacingRecord Record(double duration, std::vector<PacingRecord::Purchase> purchases, std::vector<double> levelUps = {}) {
  PacingRecord r;
  r.duration = duration;
  r.startMoney = 25;
  r.purchases = std::move(purchases);
  r.levelUps = std::move(levelUps);
  return r;
}

TEST(PacingFiguresTest, FiguresOfSmallRuns) {
  struct Case {
    const char* name;
    PacingRecord record;
    double firstIncomePurchase;
    int gapsInFirstPhase;
    double medianFirstPhase, p90FirstPhase;
    double largestLevelUpGap, smallestLevelUpGap;
  };
  const std::vector<Case> cases = {
      // Nothing bought and no level-up: every time reads "never", the wait for a
      // level-up is the whole run.
      {"no purchase", Record(600, {}), -1, 0, -1, -1, 600, -1},
      // The starting 25 pays for the first purchase only; the second is from income.
      {"starting grant, then income", Record(600, {{0.3, 1, 25}, {8, 1, 55}, {20, 2, 32}}), 8, 2, 9.85, 12, 600, -1},
      // Eight gaps of 10 s and two of 60 s: the 9th of ten sorted gaps is the 90th percentile.
      {"p90 by nearest rank",
       Record(300, {{0, 1, 30}, {10, 1, 1}, {20, 1, 1}, {30, 1, 1}, {40, 1, 1}, {50, 1, 1}, {60, 1, 1},
                 {70, 1, 1}, {80, 1, 1}, {140, 1, 1}, {200, 1, 1}}),
       0, 10, 10, 60, 300, -1},
      // Level-ups at 1, 3 and 4 minutes in a 10-minute run: the open wait of
      // 6 minutes at the end is the largest.
      {"open wait at the end", Record(600, {}, {60, 180, 240}), -1, 0, -1, -1, 360, 60},
      {"largest gap between level-ups", Record(300, {}, {100, 290}), -1, 0, -1, -1, 190, 190},
  };
  for (const Case& c : cases) {
    app::PacingFigures f = app::ComputePacing(c.record);
    EXPECT_DOUBLE_EQ(f.firstIncomePurchase, c.firstIncomePurchase) << c.name;
    EXPECT_EQ(f.purchaseGaps[0].count, c.gapsInFirstPhase) << c.name;
    EXPECT_DOUBLE_EQ(f.purchaseGaps[0].median, c.medianFirstPhase) << c.name;
    EXPECT_DOUBLE_EQ(f.purchaseGaps[0].p90, c.p90FirstPhase) << c.name;
    EXPECT_DOUBLE_EQ(f.largestLevelUpGap, c.largestLevelUpGap) << c.name;
    EXPECT_DOUBLE_EQ(f.smallestLevelUpGap, c.smallestLevelUpGap) << c.name;
  }
}

TEST(PacingFiguresTest, GapsFallInThePhaseWhereTheyEnd) {
  // 290 -> 310 ends in 5-15 minutes; 890 -> 1000 in 15-30.
  app::PacingFigures f = app::ComputePacing(Record(1200, {{0, 1, 25}, {290, 1, 1}, {310, 1, 1}, {890, 1, 1}, {1000, 1, 1}}));
  EXPECT_EQ(f.purchaseGaps[0].count, 1);
  EXPECT_EQ(f.purchaseGaps[1].count, 2);
  EXPECT_DOUBLE_EQ(f.purchaseGaps[1].median, (20.0 + 580.0) / 2);
  EXPECT_EQ(f.purchaseGaps[2].count, 1);
  EXPECT_DOUBLE_EQ(f.purchaseGaps[2].median, 110);
  EXPECT_EQ(f.purchaseGaps[3].count, 0);
}

TEST(PacingFiguresTest, OneTrackCappedAndTheRestNever) {
  PacingRecord r = Record(1200, {});
  r.capped = {-1, -1, 700};
  app::PacingFigures f = app::ComputePacing(r);
  EXPECT_DOUBLE_EQ(f.earliestCap, 700);
  nlohmann::json j = app::PacingJson(f);
  EXPECT_TRUE(j["capped_s"]["hospital_size"].is_null());
  EXPECT_EQ(j["capped_s"]["speed"], 700);
  EXPECT_EQ(j["earliest_cap_s"], 700);
  EXPECT_NE(app::FormatPacing(f).find("size never, price never, speed 11.7 min"), std::string::npos)
      << app::FormatPacing(f);
}

TEST(PacingFiguresTest, LevelUpPendingAtTheEndIsReported) {
  PacingRecord r = Record(600, {}, {100});
  r.levelUpPendingSince = 550;
  app::PacingFigures f = app::ComputePacing(r);
  nlohmann::json j = app::PacingJson(f);
  EXPECT_EQ(j["level_up_pending_since_s"], 550);
  EXPECT_EQ(j["largest_level_up_gap_s"], 500);
  EXPECT_NE(app::FormatPacing(f).find("one waiting since"), std::string::npos);
}

TEST(PacingFiguresTest, IncomeAndTapMultiplierByPhase) {
  PacingRecord r = Record(600, {});
  r.phasePayments = {1500, 600, 0, 0};  // 300 s, then the first 300 s of 5-15 minutes
  r.tapMultSum = 150;
  r.frames = 100;
  r.payments = 2100;
  r.rewards = 400;
  app::PacingFigures f = app::ComputePacing(r);
  EXPECT_DOUBLE_EQ(f.incomePerMinute[0], 300);
  EXPECT_DOUBLE_EQ(f.incomePerMinute[1], 120);
  EXPECT_LT(f.incomePerMinute[2], 0) << "a phase the run never reached has no figure";
  EXPECT_DOUBLE_EQ(f.meanTapMult, 1.5);
  nlohmann::json j = app::PacingJson(f);
  EXPECT_TRUE(j["income_per_minute"]["15-30"].is_null());
  EXPECT_EQ(j["payments"], 2100);
  EXPECT_EQ(j["rewards"], 400);
}

}  // namespace
