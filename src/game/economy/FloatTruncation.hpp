#pragma once
// Float to integer truncation toward zero that stays defined for every input: a
// value beyond the integer's range gives the nearest limit and NaN gives 0
// (a plain cast of such a value is undefined behaviour).
#include <cmath>
#include <concepts>
#include <limits>

template <std::signed_integral I>
I TruncateTowardZero(float value) {
  if (std::isnan(value)) return 0;
  // 2^(digits) is exactly representable as a float; anything at or above it does not fit.
  constexpr float kUpper = static_cast<float>(std::numeric_limits<I>::max() / 2 + 1) * 2.0f;
  constexpr float kLower = static_cast<float>(std::numeric_limits<I>::min());
  if (value >= kUpper) return std::numeric_limits<I>::max();
  if (value <= kLower) return std::numeric_limits<I>::min();
  return static_cast<I>(value);
}
