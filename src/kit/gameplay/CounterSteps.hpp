#pragma once
// The step rules of the animated counters. A number counter moves by the
// remaining distance divided by its divisor (truncated, at least one), so a gain
// is seen counting up quickly and then slowing; a bar glides up by a fraction of
// the distance, at least `minimumStep`, and drops at once.
#include <cstdint>
#include <string>
#include <string_view>

namespace PLGameplay {

// A counter's new target. Returns what to show now: the target itself without
// animation (which also ends any count); with animation the count restarts from
// the previous target, unless the target did not change.
template <class T, class Equal>
T Retarget(T& value, T& followValue, T newValue, bool animate, Equal equal) {
  if (!animate) {
    followValue = newValue;
  } else if (!equal(newValue, value)) {
    followValue = value;
  }
  value = newValue;
  return animate ? followValue : newValue;
}

// The next number shown on the way from `shown` to `target`.
int64_t NextCountedValue(int64_t shown, int64_t target, int32_t divisor);

// |a - b| within a millionth of the larger magnitude (or a few smallest floats near 0).
bool Approximately(float a, float b);

// The next fill shown on the way from `shown` to `target`.
float NextBarValue(float shown, float target, float minimumStep, int32_t divisor);

// Prefix, the number with the current culture's digit grouping, suffix.
std::string CounterText(std::string_view prefix, int64_t shown, std::string_view suffix);

}  // namespace PLGameplay
