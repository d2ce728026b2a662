#pragma once
// The pacing of one run, as a designer reads it: when the first purchase paid from
// income came, how long the player waited between purchases in each phase of play,
// when the level-ups came and the longest wait for one, when each track reached
// its cap, how hard the tap multiplier was held up, and income by phase with
// payments and rewards apart. Computed from a plain record, so a run and a test
// feed it the same way.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// Phases of play, by game time: 0-5, 5-15 and 15-30 minutes, then the rest.
inline constexpr std::array<double, 5> kPhaseBounds = {0, 300, 900, 1800, 1e300};
inline constexpr std::array<const char*, 4> kPhaseNames = {"0-5", "5-15", "15-30", "30-"};
inline constexpr std::array<const char*, 3> kTrackNames = {"hospital_size", "price", "speed"};

// What a run records. Times are game seconds; -1 means "did not happen".
struct PacingRecord {
  struct Purchase {
    double time;
    int track;  // UpgradeType as an integer
    int64_t cost;
  };
  double duration = 0;
  int64_t startMoney = 0;  // the balance when play began: the stored balance and the starting grant
  std::vector<Purchase> purchases;
  std::vector<double> levelUps;     // when the level-up button was pressed
  double levelUpPendingSince = -1;  // the button still showing at the end, since then
  std::array<double, 3> capped = {-1, -1, -1};
  double bigHospital = -1;
  double tapMultSum = 0;  // summed over frames
  int64_t frames = 0;
  std::array<int64_t, 4> phasePayments = {0, 0, 0, 0};  // money paid by patients, by phase
  int64_t payments = 0;
  int64_t rewards = 0;
};

struct GapStats {
  int count = 0;
  double median = -1;
  double p90 = -1;
};

struct PacingFigures {
  double duration = 0;
  int purchases = 0;
  double firstPurchase = -1;
  double firstIncomePurchase = -1;  // the first one the starting balance could not pay for
  std::array<GapStats, 4> purchaseGaps;  // by the phase in which the gap ends
  std::vector<double> levelUps;
  double firstLevelUp = -1;
  // The longest wait for a level-up, counting from the start and up to the end of
  // the run (an open wait at the end is at least that long).
  double largestLevelUpGap = -1;
  double smallestLevelUpGap = -1;  // between two level-ups
  double levelUpPendingSince = -1;
  std::array<double, 3> capped = {-1, -1, -1};
  double earliestCap = -1;
  double bigHospital = -1;
  double meanTapMult = 1;
  std::array<double, 4> incomePerMinute = {-1, -1, -1, -1};  // -1: phase not reached
  int64_t payments = 0;
  int64_t rewards = 0;
};

PacingFigures ComputePacing(const PacingRecord& record);

// The phase (index into kPhaseNames) that a game time falls in.
int PhaseOf(double seconds);

// Median and 90th percentile (nearest rank) of `values`; empty gives count 0.
GapStats Summarize(std::vector<double> values);

// The summary lines of `hospital sim`.
std::string FormatPacing(const PacingFigures& figures);

// The same figures as JSON with stable keys; times in seconds, null for "never".
nlohmann::json PacingJson(const PacingFigures& figures);

}  // namespace app
