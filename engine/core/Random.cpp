/*
 * Draws integers and floats from one process-wide xorshift state, so each draw advances the
 * sequence for all callers, and restoring a saved state replays it.
 */
#include "engine/core/Random.hpp"

namespace engine {

namespace {
Random::State& S() {
  static Random::State state{123456789u, 362436069u, 521288629u, 88675123u};
  return state;
}
}  // namespace

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words with the Mersenne-twister initialiser.
  uint32_t s[4];
  s[0] = seed;
  for (uint32_t i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
  S() = {s[0], s[1], s[2], s[3]};
  // From an all-zero state xorshift would return 0 forever.
  if ((S().x | S().y | S().z | S().w) == 0) S().w = 1;
}

uint32_t Random::NextUInt() {
  State& st = S();
  uint32_t t = st.x ^ (st.x << 11);
  st.x = st.y;
  st.y = st.z;
  st.z = st.w;
  st.w = st.w ^ (st.w >> 19) ^ t ^ (t >> 8);
  return st.w;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the span can exceed int32_t, as from -2000000000 to 2000000000.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

// The low 23 bits over their maximum, so 0 and 1 can both occur.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Random::State Random::GetState() { return S(); }
void Random::SetState(State s) { S() = s; }

}  // namespace engine
