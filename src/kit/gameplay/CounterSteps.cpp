/*
 * Computes the next value an animated counter or bar should show, and formats the counter's text.
 * The functions keep no state: the caller passes in the shown value and stores the result.
 */
#include "src/kit/gameplay/CounterSteps.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/bank/SaturatingMath.hpp"

namespace PLGameplay {

namespace {
// A divisor below 1 would divide by zero or count backwards; such a counter moves in one step.
int32_t UsableDivisor(int32_t divisor) { return std::max(divisor, int32_t{1}); }
}  // namespace

int64_t NextCountedValue(int64_t shown, int64_t target, int32_t divisor) {
  const int64_t distance = SaturatingSub(target, shown);
  if (distance == 0) return shown;
  // From 100 to 110 with divisor 4 the steps are 2, 2, then 1 until 110, as the division
  // truncates.
  int64_t step = distance / UsableDivisor(divisor);
  if (step == 0) step = distance > 0 ? 1 : -1;
  return SaturatingAdd(shown, step);
}

bool Approximately(float a, float b) {
  // For two zeros the relative part is 0 and the strict comparison would fail; the tiny floor lets
  // them match.
  const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                   std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float NextBarValue(float shown, float target, float minimumStep, int32_t divisor) {
  // A falling bar has a negative distance, below any positive minimum step, so it lands on the
  // target at once.
  if (Approximately(shown, target) || target - shown < minimumStep) return target;
  float step = (target - shown) / static_cast<float>(UsableDivisor(divisor));
  if (step < minimumStep) step = std::copysign(minimumStep, target - shown);
  return shown + step;
}

std::string CounterText(std::string_view prefix, int64_t shown, std::string_view suffix) {
  std::string text(prefix);
  text += PLCore::Format::Grouped(shown);
  text += suffix;
  return text;
}

}  // namespace PLGameplay
