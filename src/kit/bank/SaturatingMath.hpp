#pragma once
// Sums of balances and counters that stop at the type's limits instead of
// overflowing: a huge gain must not turn a balance negative (and signed overflow
// is undefined in C++).
#include <limits>
#include <type_traits>

namespace PLGameplay {

template <class T>
  requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
  requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingSub(T a, T b) {
  T difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace PLGameplay
