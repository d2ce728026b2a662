// Quat::Euler is the product of the three axis rotations written out in one
// function, with a short way for turns about one axis; it must give the product's bits exactly, signed zeros included, since
// kept world poses and replays compare rotations bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Math.hpp"

namespace engine {
namespace {

TEST(QuatEuler, GivesTheAxisRotationsProductBitForBit) {
  // Turns about one axis take a shorter way, so the table holds angles whose
  // sine or cosine is 0 or tiny (half-angle underflow, 180 and 360 degrees).
  const float angles[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e-45f, 1e-20f, 0.5f, -7,   26,
                          90,   -90,   180,    270,     -180,   359.5f, 360,  720, -1e4f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quat product =
            Quat::AngleAxis(y, Vec3::Up()) * Quat::AngleAxis(x, Vec3::Right()) * Quat::AngleAxis(z, Vec3::Forward());
        const Quat fused = Quat::Euler(x, y, z);
        ASSERT_EQ(std::memcmp(&product, &fused, sizeof product), 0) << x << " " << y << " " << z;
      }
}

}  // namespace
}  // namespace engine
