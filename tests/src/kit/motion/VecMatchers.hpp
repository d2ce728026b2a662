/*
 * Lets GoogleTest print engine vectors and compare them component by component within a tolerance.
 */
#pragma once
// Readable comparisons of engine vectors for the motion tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Math.hpp"

namespace engine {
// Sits in the vector's own namespace because GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace motion_tests {

inline ::testing::AssertionResult VecNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
  // The test is written as a negated <= so that a NaN component fails instead of passing.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                           << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                           << expected.z << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace motion_tests
