/*
 * Works out a settlement from its arguments alone, touching neither store nor bank; the new mark
 * is set before the first early return, so the caller can write it back whatever the outcome.
 */
#include "src/game/away/AwaySettlement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

AwaySettlement SettleAway(std::optional<int64_t> markMillis, int64_t nowMillis, double ratePerSecond,
                          const AwayRules& rules) {
  AwaySettlement result;
  result.newMarkMillis = nowMillis;
  if (!markMillis) return result;
  if (*markMillis > nowMillis) {
    result.kind = AwaySettlement::Kind::ClockBackwards;
    return result;
  }
  // In double: two marks far apart (a corrupted or foreign value) cannot overflow.
  result.awaySeconds = (static_cast<double>(nowMillis) - static_cast<double>(*markMillis)) / 1000.0;
  if (result.awaySeconds < rules.minAwaySeconds) {
    result.kind = AwaySettlement::Kind::TooShort;
    return result;
  }
  result.kind = AwaySettlement::Kind::Paid;
  // With the default rules, 10800 s away is paid as 7200 s, which at a rate of 0.5 gives 3600.
  result.paidSeconds = std::min(result.awaySeconds, std::max(0.0, rules.capSeconds));
  if (!std::isfinite(ratePerSecond) || ratePerSecond <= 0) return result;
  const double amount = std::floor(ratePerSecond * result.paidSeconds);
  // Half the 64-bit maximum becomes 2^62 as a double, which still fits, so the cast below stays
  // defined.
  constexpr double kLargest = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
  result.amount = static_cast<int64_t>(std::min(amount, kLargest));
  return result;
}
