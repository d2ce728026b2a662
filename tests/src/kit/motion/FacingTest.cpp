// The facing rotation's shortcut near the world's forward against LookRotation's bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "engine/core/Math.hpp"
#include "src/kit/motion/Facing.hpp"

namespace {

using engine::Vec3;

// Compares bits, not values: == would take 0 and -0 as equal and fail a NaN against itself. The
// message prints the input's bits in hex so that a failing case can be rebuilt exactly.
void ExpectLookRotationBits(Vec3 direction) {
  const engine::Quat expected = engine::Quat::LookRotation(direction);
  const engine::Quat got = PLGameplay::FacingRotation(direction);
  EXPECT_TRUE(engine::SameBits(got, expected))
      << "direction (" << direction.x << ", " << direction.y << ", " << direction.z << ") bits "
      << std::hex << engine::FloatBits(direction.x) << " " << engine::FloatBits(direction.y) << " "
      << engine::FloatBits(direction.z) << ": got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w
      << ") expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

TEST(FacingRotation, GivesLookRotationsBitsNearForwardAndAnywhereElse) {
  const float denormal = std::numeric_limits<float>::denorm_min();
  const float bound = 0x1p-13f;
  // The float right after 2^-13 (about 0.000122), so that x is tested at that value and at its
  // nearest neighbour above, in both signs.
  const float above = std::nextafter(bound, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float x : {0.0f, -0.0f, denormal, -denormal, 1e-39f, -1e-39f, 1e-20f, -3e-9f, 1e-5f, bound, -bound, above,
                  -above, 0.01f, -0.5f, 1.0f, nan, inf, -inf}) {
    for (float y : {0.0f, -0.0f, denormal, 1e-20f}) {
      for (float z : {1.0f, std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), -1.0f, 0.0f, 2.0f}) {
        ExpectLookRotationBits({x, y, z});
      }
    }
  }
  // Across every exponent up to one, both signs, random mantissas.
  std::mt19937 random(7);
  for (uint32_t exponent = 0; exponent <= 126; ++exponent) {
    for (int i = 0; i < 200; ++i) {
      // Builds the float from its parts: exponent in bits 23 to 30, random mantissa below, sign
      // bit set for odd i. Exponent 0 gives zero or denormals; 126 gives magnitudes from 0.5 up to
      // just under 1.
      const uint32_t bits = (exponent << 23) | (random() & 0x7fffffu) | (i % 2 ? 0x80000000u : 0u);
      ExpectLookRotationBits({__builtin_bit_cast(float, bits), 0.0f, 1.0f});
    }
  }
}

}  // namespace
