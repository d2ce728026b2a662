/*
 * Turns the plain record of a run into pacing figures and renders those as text lines or JSON.
 * ComputePacing does the arithmetic in one pass per list, using PhaseOf to sort purchase gaps into
 * phases and Summarize to condense them; FormatPacing and PacingJson just present its result.
 * Purchases and level-ups must be in time order, because gaps are taken between neighbours. A time
 * of -1 travels through unchanged and becomes "never" or null at the end.
 */
#include "app/PacingFigures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A run of 30 minutes ends a hair past 1800 s (float steps); that is no phase of its own.
constexpr double kPhaseSlack = 0.5;

// Rounds to hundredths, so 12.3456 becomes 12.35. Both branches are spelled as json because the
// conditional operator needs one common type.
nlohmann::json TimeOrNull(double seconds) {
  return seconds < 0 ? nlohmann::json(nullptr) : nlohmann::json(std::round(seconds * 100) / 100);
}

std::string Time(double seconds) {
  if (seconds < 0) return "never";
  if (seconds < 120) return fmt::format("{:.1f} s", seconds);
  return fmt::format("{:.1f} min", seconds / 60);
}

}  // namespace

// The lower bound belongs to the phase: 299.9 gives 0 and 300 gives 1. The final return keeps the
// result a valid index for a time that passes no comparison.
int PhaseOf(double seconds) {
  for (int p = 0; p < 4; ++p)
    if (seconds < kPhaseBounds[p + 1]) return p;
  return 3;
}

// Takes a copy because it sorts. Five values give the median at index 2 and p90 at ceil(4.5) - 1 =
// 4; four give the mean of indices 1 and 2 and p90 at ceil(3.6) - 1 = 3. The early return matters:
// with no values the p90 index would wrap below zero.
GapStats Summarize(std::vector<double> values) {
  GapStats s;
  s.count = static_cast<int>(values.size());
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.p90 = values[static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n))) - 1];
  return s;
}

PacingFigures ComputePacing(const PacingRecord& r) {
  PacingFigures f;
  f.duration = r.duration;
  f.purchases = static_cast<int>(r.purchases.size());
  int64_t spent = 0;
  std::array<std::vector<double>, 4> gaps;
  for (std::size_t i = 0; i < r.purchases.size(); ++i) {
    const auto& p = r.purchases[i];
    if (i == 0) f.firstPurchase = p.time;
    spent += p.cost;
    // The starting balance is treated as spent first. With 100 at the start and costs of 60, 30
    // and 20, the total reaches 110 at the third purchase, which is the first that needed income.
    if (f.firstIncomePurchase < 0 && spent > r.startMoney) f.firstIncomePurchase = p.time;
    // Purchases at 290 s and 310 s put their 20 s gap into the second phase. The first purchase
    // has no predecessor and makes no gap.
    if (i > 0) gaps[PhaseOf(p.time)].push_back(p.time - r.purchases[i - 1].time);
  }
  for (int p = 0; p < 4; ++p) f.purchaseGaps[p] = Summarize(std::move(gaps[p]));

  f.levelUps = r.levelUps;
  double previous = 0;
  for (std::size_t i = 0; i < r.levelUps.size(); ++i) {
    const double gap = r.levelUps[i] - previous;
    f.largestLevelUpGap = std::max(f.largestLevelUpGap, gap);
    // The wait from the start to the first level-up counts for the largest gap but not for the
    // smallest, which needs two level-ups.
    if (i > 0 && (f.smallestLevelUpGap < 0 || gap < f.smallestLevelUpGap)) f.smallestLevelUpGap = gap;
    previous = r.levelUps[i];
  }
  if (!r.levelUps.empty()) f.firstLevelUp = r.levelUps.front();
  // Adds the open wait at the end: level-ups at 100 and 250 s in a 600 s run give a largest gap of
  // 350 and a smallest of 150. Without level-ups the largest gap is the whole run.
  f.largestLevelUpGap = std::max(f.largestLevelUpGap, r.duration - previous);
  f.levelUpPendingSince = r.levelUpPendingSince;

  f.capped = r.capped;
  for (double t : r.capped)
    if (t >= 0 && (f.earliestCap < 0 || t < f.earliestCap)) f.earliestCap = t;
  f.bigHospital = r.bigHospital;
  if (r.frames > 0) f.meanTapMult = r.tapMultSum / static_cast<double>(r.frames);
  for (int p = 0; p < 4; ++p) {
    const double from = kPhaseBounds[p], to = std::min(kPhaseBounds[p + 1], r.duration);
    // The last phase reached is divided by the time actually played in it: 5000 paid from 300 s to
    // a run's end at 600 s is 1000 per minute. A phase entered by no more than the slack keeps its
    // -1.
    if (to > from + kPhaseSlack) f.incomePerMinute[p] = static_cast<double>(r.phasePayments[p]) * 60.0 / (to - from);
  }
  f.payments = r.payments;
  f.rewards = r.rewards;
  return f;
}

std::string FormatPacing(const PacingFigures& f) {
  std::string out;
  out += fmt::format("first from income {}\n", Time(f.firstIncomePurchase));
  for (int p = 0; p < 4; ++p) {
    const GapStats& g = f.purchaseGaps[p];
    // A phase the run never got into is left out, while one that was played without a gap still
    // gets a line.
    if (g.count == 0 && f.duration <= kPhaseBounds[p] + kPhaseSlack) continue;
    out += fmt::format("purchase gaps {:<5} min: ", kPhaseNames[p]);
    out += g.count == 0 ? std::string("no purchase\n")
                        : fmt::format("median {:.1f} s, p90 {:.1f} s ({} gaps)\n", g.median, g.p90, g.count);
  }
  std::string times;
  for (double t : f.levelUps) times += fmt::format("{}{:.1f}", times.empty() ? "" : ", ", t / 60);
  out += fmt::format("level-ups at      {}\n", times.empty() ? std::string("none") : times + " min");
  out += fmt::format("level-up gaps     largest {}, smallest {}{}\n", Time(f.largestLevelUpGap),
                     Time(f.smallestLevelUpGap),
                     f.levelUpPendingSince < 0 ? "" : fmt::format(" (one waiting since {})", Time(f.levelUpPendingSince)));
  out += fmt::format("tracks capped     size {}, price {}, speed {}\n", Time(f.capped[0]), Time(f.capped[1]),
                     Time(f.capped[2]));
  out += fmt::format("mean tap mult     {:.3f}\n", f.meanTapMult);
  std::string incomes;
  for (int p = 0; p < 4; ++p)
    if (f.incomePerMinute[p] >= 0)
      incomes += fmt::format("{}{} min: {:.0f}", incomes.empty() ? "" : ", ", kPhaseNames[p], f.incomePerMinute[p]);
  out += fmt::format("income by phase   {} (per minute, patients' payments)\n", incomes.empty() ? "-" : incomes);
  out += fmt::format("paid              by patients {}, by rewards {}\n", f.payments, f.rewards);
  return out;
}

nlohmann::json PacingJson(const PacingFigures& f) {
  using nlohmann::json;
  json j;
  j["duration_s"] = TimeOrNull(f.duration);
  j["purchases"] = f.purchases;
  j["first_purchase_s"] = TimeOrNull(f.firstPurchase);
  j["first_income_purchase_s"] = TimeOrNull(f.firstIncomePurchase);
  json gaps = json::object();
  for (int p = 0; p < 4; ++p) {
    const GapStats& g = f.purchaseGaps[p];
    // All four phases appear even when empty, with count 0 and null times, so readers can rely on
    // the keys. The nested braces of name and value pairs become a JSON object.
    gaps[kPhaseNames[p]] = {{"count", g.count}, {"median_s", TimeOrNull(g.median)}, {"p90_s", TimeOrNull(g.p90)}};
  }
  j["purchase_gaps"] = gaps;
  json ups = json::array();
  for (double t : f.levelUps) ups.push_back(TimeOrNull(t));
  j["level_ups_s"] = ups;
  j["first_level_up_s"] = TimeOrNull(f.firstLevelUp);
  j["largest_level_up_gap_s"] = TimeOrNull(f.largestLevelUpGap);
  j["smallest_level_up_gap_s"] = TimeOrNull(f.smallestLevelUpGap);
  j["level_up_pending_since_s"] = TimeOrNull(f.levelUpPendingSince);
  json capped = json::object();
  // capped is indexed by the upgrade type's integer value, so kTrackNames must keep that same
  // order.
  for (int t = 0; t < 3; ++t) capped[kTrackNames[t]] = TimeOrNull(f.capped[t]);
  j["capped_s"] = capped;
  j["earliest_cap_s"] = TimeOrNull(f.earliestCap);
  j["big_hospital_s"] = TimeOrNull(f.bigHospital);
  j["mean_tap_mult"] = std::round(f.meanTapMult * 1000) / 1000;
  json income = json::object();
  for (int p = 0; p < 4; ++p)
    income[kPhaseNames[p]] = f.incomePerMinute[p] < 0 ? json(nullptr) : json(std::round(f.incomePerMinute[p]));
  j["income_per_minute"] = income;
  j["payments"] = f.payments;
  j["rewards"] = f.rewards;
  return j;
}

}  // namespace app
