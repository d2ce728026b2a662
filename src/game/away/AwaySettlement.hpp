#pragma once
// What coming back to the game is worth. The game keeps a wall-clock mark (when it
// was last running) and its idle income rate; on coming back it pays the rate for
// the time away, within a cap, and moves the mark to now. The wall clock is not
// trusted to be monotonic: a mark later than now (the clock was set back, or the
// store comes from a device whose clock ran ahead) pays nothing and the mark
// becomes now, so the same hours can never be paid twice by moving the clock.
#include <cstdint>
#include <optional>

struct AwayRules {
  // Shorter absences pay nothing (a glance at another app is not time away).
  double minAwaySeconds = 60.0;
  // The longest absence that is paid for; longer ones pay this much.
  double capSeconds = 7200.0;
};

struct AwaySettlement {
  enum class Kind {
    FirstRun,        // no mark yet: nothing to pay
    TooShort,        // under the minimum
    Paid,            // a payment (it may round to 0 with no income)
    ClockBackwards,  // the mark is later than now
  };
  Kind kind = Kind::FirstRun;
  double awaySeconds = 0;      // as the clocks say (0 when the clock went backwards)
  double paidSeconds = 0;      // the part that is paid for (at most the cap)
  int64_t amount = 0;
  int64_t newMarkMillis = 0;   // always now

  bool capped() const { return awaySeconds > paidSeconds; }
};

// `ratePerSecond` below 0 or not finite pays nothing.
AwaySettlement SettleAway(std::optional<int64_t> markMillis, int64_t nowMillis, double ratePerSecond,
                          const AwayRules& rules);
