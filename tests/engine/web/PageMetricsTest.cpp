// The page's measures in the engine's screen pixels: the device pixel ratio
// applied, y counted from the bottom, and safe areas that never go negative.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/web/PageMetrics.hpp"

namespace {

using engine::PageMetrics;
using engine::Rect;
using engine::SafeAreaInsets;

// Checks how PageMetrics turns a page size and a pixel ratio into whole screen pixels, and how
// points and the safe rectangle follow from them. ToScreen() scales both axes and flips y, so page
// (0, 0) on a page 844 high at ratio 3 lands at (0, 2532). SafeArea() takes its insets in page
// units, and SanitisedMetrics() replaces unusable measures by valid ones.
TEST(PageMetrics, PixelsFollowTheDevicePixelRatio) {
  const PageMetrics m{390, 844, 3};
  EXPECT_EQ(m.PixelWidth(), 1170);
  EXPECT_EQ(m.PixelHeight(), 2532);
  const engine::Vec2 topLeft = m.ToScreen(0, 0), bottomRight = m.ToScreen(390, 844), middle = m.ToScreen(195, 422);
  EXPECT_EQ(topLeft.x, 0);
  EXPECT_EQ(topLeft.y, 2532);
  EXPECT_EQ(bottomRight.x, 1170);
  EXPECT_EQ(bottomRight.y, 0);
  EXPECT_EQ(middle.x, 585);
  EXPECT_EQ(middle.y, 1266);
  // A fractional ratio rounds the buffer to whole pixels.
  EXPECT_EQ((PageMetrics{411, 731, 2.625f}).PixelWidth(), 1079);
}

TEST(PageMetrics, SafeAreaLeavesOutTheInsetsWithTheOriginAtTheBottom) {
  struct Case {
    const char* name;
    SafeAreaInsets insets;
    Rect expected;
  };
  const PageMetrics phone{390, 844, 3};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Insets are scaled by the ratio of 3: the 34 at the bottom becomes y = 102, and the 47 at the
  // top takes 141 off the height. When the insets exceed the page, the origin stays at the scaled
  // (900, 1800) and the size stops at 0 instead of turning negative.
  const Case cases[] = {
      {"no insets", {}, {0, 0, 1170, 2532}},
      {"notch and home bar", {47, 0, 34, 0}, {0, 102, 1170, 2532 - 141 - 102}},
      {"landscape sides", {0, 44, 21, 44}, {132, 63, 1170 - 264, 2532 - 63}},
      {"nonsense values count as none", {-10, nan, -5, std::numeric_limits<float>::infinity()}, {0, 0, 1170, 2532}},
      {"insets larger than the page", {600, 300, 600, 300}, {900, 1800, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect area = phone.SafeArea(c.insets);
    EXPECT_EQ(area, c.expected);
    EXPECT_GE(area.width, 0);
    EXPECT_GE(area.height, 0);
  }
}

TEST(PageMetrics, UnusableMeasuresBecomeASmallValidPage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A ratio of -2 falls back to 1, and the zero width and NaN height end up as one pixel each.
  const PageMetrics m = engine::SanitisedMetrics(0, nan, -2);
  EXPECT_EQ(m.pixelRatio, 1);
  EXPECT_EQ(m.PixelWidth(), 1);
  EXPECT_EQ(m.PixelHeight(), 1);
  const PageMetrics ok = engine::SanitisedMetrics(360, 640, 2);
  EXPECT_EQ(ok.PixelWidth(), 720);
  EXPECT_EQ(ok.PixelHeight(), 1280);
}

}  // namespace
