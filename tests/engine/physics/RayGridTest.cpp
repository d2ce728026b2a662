// The ray grid on its own: an entry is handed out by a walk through any cell its bound
// reaches, however it got there.
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/RayGrid.hpp"

namespace physics_test {
namespace {

using engine::RayGrid;
using engine::SphereShape;
using engine::Vec3;

bool WalkFinds(const RayGrid& grid, uint32_t id, Vec3 origin, Vec3 dir) {
  const float limit = std::numeric_limits<float>::infinity();
  bool found = false;
  grid.Walk(origin, dir, limit, [&](uint32_t visited) { found = found || visited == id; });
  return found;
}

// A bound stepping by small amounts across cell edges (as a walker does, frame after
// frame) on each axis, both ways, near the origin and far from it: a ray that starts
// at its leading side and runs on ahead, through no other cell of the bound, finds it
// at every step, and so does one from its trailing side running back.
TEST(RayGrid, BoundSteppingAcrossCellEdgesIsFoundFromEitherSide) {
  struct Case {
    int axis;
    float sign;
    Vec3 start;
  };
  const Case cases[] = {
      {0, 1, {-1.3f, 0.5f, 0.5f}},    {0, -1, {1.3f, 0.5f, 0.5f}},     {1, 1, {0.7f, 3.1f, -0.4f}},
      {1, -1, {0.7f, -2.9f, -0.4f}},  {2, 1, {10.2f, -5.5f, -1001.f}}, {2, -1, {-10.2f, 5.5f, 999.f}},
      {0, -1, {-3001.f, 0.2f, 0.2f}}, {1, 1, {0.3f, 0.45f, 0.3f}},
  };
  const float radius = 0.45f;
  const float step = 0.013f;
  for (const Case& c : cases) {
    RayGrid grid;
    grid.Place(3, {{50, 50, 50}, 1});  // another entry, so the grid spans more than one bound
    Vec3 ahead{};
    ahead[c.axis] = c.sign;
    for (int k = 0; k < 400; ++k) {
      Vec3 center = c.start;
      center[c.axis] += c.sign * step * static_cast<float>(k);
      grid.Place(7, SphereShape{center, radius});
      const Vec3 leading = center + ahead * (radius * 0.999f);
      const Vec3 trailing = center - ahead * (radius * 0.999f);
      ASSERT_TRUE(WalkFinds(grid, 7, leading, ahead)) << "axis " << c.axis << " sign " << c.sign << " step " << k;
      ASSERT_TRUE(WalkFinds(grid, 7, trailing, -ahead)) << "axis " << c.axis << " sign " << c.sign << " step " << k;
    }
  }
}

}  // namespace
}  // namespace physics_test
