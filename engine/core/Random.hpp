#pragma once
// The engine's shared random generator (xorshift128), seedable for repeatable runs.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Float in [min, max], both ends included.
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1], both ends included.
  static float value();
  static uint32_t NextUInt();

  struct State {
    uint32_t x, y, z, w;
  };
  static State GetState();
  static void SetState(State s);
};

}  // namespace engine
