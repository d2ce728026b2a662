// Filled images: the area each method shows and where it lies in the unit square.
#include "engine/draw/ImageFill.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Image;
using engine::Vec2;

// Each triangle adds half the absolute cross product of two of its sides, so winding does not
// matter, and a region covered twice is counted twice. The corners (0,0), (1,0), (0,1) give 0.5.
// One or two leftover vertices at the end are skipped.
float Area(const std::vector<Vec2>& tris) {
  float a = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}

// Averages the triangle centroids weighted by area; the a / 3 factor joins the corner average and
// the weight. Flat triangles add nothing, and a zero total returns the default Vec2 instead of
// dividing by zero.
Vec2 Centroid(const std::vector<Vec2>& tris) {
  Vec2 sum;
  float total = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    const float a = std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    sum += (tris[i] + tris[i + 1] + tris[i + 2]) * (a / 3.0f);
    total += a;
  }
  return total > 0 ? sum / total : Vec2{};
}

// Takes the sign of p against each side in turn. Only a mix of strictly positive and strictly
// negative signs puts p outside, so either winding works and a point on an edge counts as inside.
bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  auto side = [](Vec2 p0, Vec2 p1, Vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Share of a grid of sample points inside any triangle: equal to the summed area
// only when no triangles overlap.
float CoveredShare(const std::vector<Vec2>& tris) {
  constexpr int kGrid = 100;
  int hits = 0;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      // The two offsets differ and do not add up to 1, so no sample lies on either diagonal, the
      // middle lines or the border of the square, where many triangle edges run.
      const Vec2 p{(x + 0.37f) / kGrid, (y + 0.61f) / kGrid};
      for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (Inside(p, tris[i], tris[i + 1], tris[i + 2])) {
          ++hits;
          // Counting a point once however many triangles hold it is what lets this share fall
          // below Area when triangles overlap.
          break;
        }
    }
  return static_cast<float>(hits) / (kGrid * kGrid);
}

TEST(ImageFillTest, ShowsTheRightShareOnTheOriginSide) {
  struct Case {
    std::string name;
    Image::FillMethod method;
    int32_t origin;
    bool clockwise;
    float amount;
    float share;
    // Expected centroid, which tells apart fills of equal share: 0.3 from the left centres on x =
    // 0.15, from the right on 0.85. The radial eighth is the triangle (0.5,0.5), (0.5,0), (0,0),
    // whose corners average to (1/3, 1/6).
    Vec2 centre;
  };
  using M = Image::FillMethod;
  const std::vector<Case> cases = {
      {"horizontal from the left", M::Horizontal, 0, true, 0.3f, 0.3f, {0.15f, 0.5f}},
      {"horizontal from the right", M::Horizontal, 1, true, 0.3f, 0.3f, {0.85f, 0.5f}},
      {"vertical from the bottom", M::Vertical, 0, true, 0.4f, 0.4f, {0.5f, 0.2f}},
      {"vertical from the top", M::Vertical, 1, true, 0.4f, 0.4f, {0.5f, 0.8f}},
      // A quarter turn clockwise from the bottom sweeps the lower-left quarter.
      {"radial quarter from the bottom", M::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}},
      {"radial quarter from the bottom, anticlockwise", M::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}},
      {"radial quarter from the top", M::Radial360, 2, true, 0.25f, 0.25f, {0.75f, 0.75f}},
      {"radial quarter from the right", M::Radial360, 1, true, 0.25f, 0.25f, {0.75f, 0.25f}},
      {"radial quarter from the left", M::Radial360, 3, true, 0.25f, 0.25f, {0.25f, 0.75f}},
      {"radial half", M::Radial360, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
      {"radial eighth", M::Radial360, 0, true, 0.125f, 0.125f, {0.3333f, 0.1667f}},
      {"radial three quarters", M::Radial360, 0, true, 0.75f, 0.75f, {0.4167f, 0.5833f}},
      {"radial full", M::Radial360, 0, true, 1.0f, 1.0f, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    std::vector<Vec2> tris;
    engine::AppendFillTriangles(c.method, c.origin, c.clockwise, c.amount, tris);
    // Must come before the measurements, because the helpers silently ignore an incomplete last
    // triangle.
    ASSERT_EQ(tris.size() % 3, 0u) << c.name;
    EXPECT_NEAR(Area(tris), c.share, 1e-4) << c.name;
    // Together with the area check this rules out overlaps: a doubled triangle would raise Area
    // but not the covered share. The tolerance is wider because the grid has only 100 steps a
    // side.
    EXPECT_NEAR(CoveredShare(tris), c.share, 0.01f) << c.name;
    const Vec2 centre = Centroid(tris);
    EXPECT_NEAR(centre.x, c.centre.x, 1e-3f) << c.name;
    EXPECT_NEAR(centre.y, c.centre.y, 1e-3f) << c.name;
    for (Vec2 p : tris) {
      EXPECT_GE(p.x, -1e-5f) << c.name;
      EXPECT_LE(p.x, 1 + 1e-5f) << c.name;
      EXPECT_GE(p.y, -1e-5f) << c.name;
      EXPECT_LE(p.y, 1 + 1e-5f) << c.name;
    }
  }
}

TEST(ImageFillTest, RadialGrowsSteadilyWithTheAmount) {
  float previous = 0;
  for (int i = 1; i <= 40; ++i) {
    std::vector<Vec2> tris;
    // Origin and direction change at every step, so the area has to grow with the amount whichever
    // side and turn are used.
    engine::AppendFillTriangles(Image::FillMethod::Radial360, i % 4, i % 2 == 0, i / 40.0f, tris);
    const float area = Area(tris);
    EXPECT_GT(area, previous) << i;
    previous = area;
  }
  // The last step has amount 40 / 40, so the area left over is that of the whole square.
  EXPECT_NEAR(previous, 1.0f, 1e-5);
}

TEST(ImageFillTest, NothingShowsAtZeroOrForBrokenAmounts) {
  // NaN is false in every ordered comparison, so a plain test for amount <= 0 would not catch it.
  for (float amount : {0.0f, -1.0f, std::nanf("")}) {
    std::vector<Vec2> tris;
    engine::AppendFillTriangles(Image::FillMethod::Radial360, 0, true, amount, tris);
    EXPECT_TRUE(tris.empty()) << amount;
  }
  std::vector<Vec2> tris;
  // An amount above 1 counts as full: 7 still yields an area of 1, not 7.
  engine::AppendFillTriangles(Image::FillMethod::Horizontal, 0, true, 7.0f, tris);
  EXPECT_NEAR(Area(tris), 1.0f, 1e-6);
}

}  // namespace
