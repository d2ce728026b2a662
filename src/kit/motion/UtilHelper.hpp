#pragma once
// Small list helpers of the kit.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Random.hpp"

namespace PLGameplay {

class UtilHelper {
 public:
  // Reseeds the shared random generator from the clock, then swaps each element i (from the
  // last down to the second) with one at a random index below i. The bound excludes i itself,
  // so no element keeps its place and the result is always a single cycle.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if (list.empty()) return;
    ReseedFromClock();
    for (std::size_t i = list.size() - 1; i >= 1; --i) {
      const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int32_t>(i)));
      std::iter_swap(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }

  // Seeds the shared random generator with the millisecond part (0 to 999) of the current time.
  static void ReseedFromClock();
};

}  // namespace PLGameplay
