// Text layout: wrapping, forced breaks, alignment within the box, styles that change
// glyph sizes, pixel snapping, and the glyph atlas starting over when full.
#include "engine/draw/TextLayout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/draw/FontFixture.hpp"

namespace {

using engine::TextAnchor;
using engine::TextBox;
using engine::TextLayout;
using engine::TextParams;
using engine::UiVertex;
using engine::Vec2;

struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
};

Bounds BoundsOf(const std::vector<UiVertex>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  Bounds b;
  for (std::size_t i = from; i < std::min(to, v.size()); ++i) {
    b.minX = std::min(b.minX, v[i].position.x);
    b.maxX = std::max(b.maxX, v[i].position.x);
    b.minY = std::min(b.minY, v[i].position.y);
    b.maxY = std::max(b.maxY, v[i].position.y);
  }
  return b;
}

struct TextLayoutTest : draw_tests::FontFixture {
  std::vector<UiVertex> Build(const std::string& text, TextBox box, TextAnchor anchor = TextAnchor::UpperLeft,
                              int32_t size = 20, bool bold = false) {
    TextParams p;
    p.text = text;
    p.fontSize = size;
    p.alignment = anchor;
    p.bold = bold;
    std::vector<UiVertex> out;
    layout.Build(p, box, fonts, atlas, out);
    return out;
  }
  static TextBox Box(float x, float y, float w, float h) {
    TextBox b;
    b.origin = {x, y};
    b.width = w;
    b.height = h;
    return b;
  }
  TextLayout layout;
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
  const auto one = Build("alpha", Box(0, 0, 1000, 100));
  const float wordWidth = layout.line(0).width;
  ASSERT_GT(wordWidth, 20);
  // Room for a bit more than two words: three words take two lines.
  Build("alpha alpha alpha", Box(0, 0, wordWidth * 2.6f, 200));
  ASSERT_EQ(layout.lineCount(), 2u);
  EXPECT_EQ(layout.line(0).glyphs, std::string("alpha alpha").size());
  EXPECT_EQ(layout.line(1).glyphs, std::string("alpha").size());
  EXPECT_LE(layout.line(0).width, wordWidth * 2.6f);
  // Exactly wide enough for one line: no wrap.
  Build("alpha alpha", Box(0, 0, 1000, 100));
  const float full = layout.line(0).width;
  Build("alpha alpha", Box(0, 0, full, 100));
  EXPECT_EQ(layout.lineCount(), 1u);
}

TEST_F(TextLayoutTest, BreaksLinesAtNewlinesAndCutsWordsLongerThanALine) {
  Build("a\n\nb", Box(0, 0, 500, 200));
  ASSERT_EQ(layout.lineCount(), 3u);
  EXPECT_EQ(layout.line(1).glyphs, 0u);

  const auto quads = Build("WWWWWWWWWWWW", Box(0, 0, 60, 400));
  ASSERT_GT(layout.lineCount(), 2u);
  for (std::size_t i = 0; i < layout.lineCount(); ++i) {
    EXPECT_GE(layout.line(i).glyphs, 1u);
    EXPECT_LE(layout.line(i).width, 60.0f + 0.01f) << "line " << i;
  }
  EXPECT_EQ(quads.size(), 12u * 6u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInTheBox) {
  const TextBox box = Box(100, 200, 400, 300);
  struct Case {
    TextAnchor anchor;
    float hShare, vShare;  // 0 left/bottom, 0.5 centre, 1 right/top
  };
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, 1},    {TextAnchor::UpperCenter, 0.5f, 1}, {TextAnchor::UpperRight, 1, 1},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 0},    {TextAnchor::LowerCenter, 0.5f, 0}, {TextAnchor::LowerRight, 1, 0},
  };
  for (const Case& c : cases) {
    const Bounds b = BoundsOf(Build("Hello", box, c.anchor, 30));
    const float freeX = box.width - b.width(), freeY = box.height - b.height();
    // Ink sits where the share says, give or take the glyphs' side bearings and line gaps.
    EXPECT_NEAR(b.minX - box.origin.x, freeX * c.hShare, 6.0f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.minY - box.origin.y, freeY * c.vShare, 12.0f) << static_cast<int>(c.anchor);
    EXPECT_GE(b.minX, box.origin.x - 1);
    EXPECT_LE(b.maxX, box.origin.x + box.width + 1);
  }
}

TEST_F(TextLayoutTest, BoldUsesTheBoldFaceAndSizeTagsScaleGlyphs) {
  Build("Hospital", Box(0, 0, 1000, 100));
  const float regular = layout.line(0).width;
  Build("Hospital", Box(0, 0, 1000, 100), TextAnchor::UpperLeft, 20, true);
  const float bold = layout.line(0).width;
  // The bold face's own advances set the line (in the rounded face bold is a little narrower).
  EXPECT_GT(std::abs(bold - regular), 0.5f);
  Build("<b>Hospital</b>", Box(0, 0, 1000, 100));
  EXPECT_FLOAT_EQ(layout.line(0).width, bold);

  const auto quads = Build("H<size=40>H</size>", Box(0, 0, 1000, 200));
  ASSERT_EQ(quads.size(), 12u);
  const Bounds small = BoundsOf(quads, 0, 6), big = BoundsOf(quads, 6, 12);
  EXPECT_NEAR(big.height() / small.height(), 2.0f, 0.15f);
  // Both sit on one baseline.
  EXPECT_NEAR(big.minY, small.minY, 1.0f);
}

TEST_F(TextLayoutTest, UprightGlyphsLandOnWholePixelsAndStretchedOnesDoNot) {
  const auto upright = Build("Money 123", Box(10.3f, 20.7f, 500, 100));
  ASSERT_FALSE(upright.empty());
  for (const UiVertex& v : upright) {
    EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
    EXPECT_FLOAT_EQ(v.position.y, std::round(v.position.y));
  }
  // A label scaled 1.5x by its transform keeps the canvas's glyph size, drawn larger.
  const std::size_t glyphsBefore = atlas.glyphCount();
  TextBox stretched = Box(0, 0, 750, 150);
  stretched.pixelsPerUnit = 1.5f;
  stretched.rasterPixelsPerUnit = 1.0f;
  Build("Money 123", stretched);
  EXPECT_EQ(atlas.glyphCount(), glyphsBefore);
  const float plain = BoundsOf(upright).width();
  EXPECT_NEAR(BoundsOf(Build("Money 123", stretched)).width(), plain * 1.5f, 2.0f);
}

TEST_F(TextLayoutTest, RotatedBoxesLayAlongTheirAxes) {
  TextBox box = Box(300, 100, 400, 60);
  box.xAxis = {0, 1};
  box.yAxis = {-1, 0};
  const Bounds b = BoundsOf(Build("Sideways text", box, TextAnchor::MiddleLeft, 24));
  // The width runs up the screen from the origin; the height runs to the left.
  EXPECT_GT(b.height(), b.width());
  EXPECT_GE(b.minY, 100 - 1);
  EXPECT_LE(b.maxX, 300 + 1);
}

TEST_F(TextLayoutTest, AtlasStartsOverWhenFullAndTextIsLaidOutAgain) {
  engine::GlyphAtlas tiny(128);
  const uint32_t generation = tiny.generation();
  for (int32_t size = 20; size < 60; size += 4)
    for (char c = 'A'; c <= 'Z'; ++c) {
      const auto& g = tiny.Get(fonts.font(engine::FontLibrary::Regular), 0, size, static_cast<uint32_t>(c));
      EXPECT_GE(g.uvTopLeft.x, 0.0f);
      EXPECT_LE(g.uvBottomRight.x, 1.0f);
      EXPECT_LE(g.uvBottomRight.y, 1.0f);
    }
  EXPECT_GT(tiny.generation(), generation);

  // A label whose glyphs do not all fit with what is there still comes out whole.
  TextParams p;
  p.text = "ABCDEFGHIJKLMNOP";
  p.fontSize = 26;
  std::vector<UiVertex> out;
  layout.Build(p, Box(0, 0, 2000, 100), fonts, tiny, out);
  ASSERT_EQ(out.size(), 16u * 6u);
  // Every quad samples the glyph where the atlas holds it now.
  for (std::size_t i = 0; i < 16; ++i) {
    const auto& g = tiny.Get(fonts.font(engine::FontLibrary::Regular), 0, 26, static_cast<uint32_t>('A' + i));
    EXPECT_EQ(out[i * 6].uv, g.uvTopLeft) << static_cast<char>('A' + i);
  }
}

TEST_F(TextLayoutTest, EmptyTextAndMissingFontsDrawNothing) {
  EXPECT_TRUE(Build("", Box(0, 0, 100, 100)).empty());
  EXPECT_TRUE(Build("   ", Box(0, 0, 100, 100)).empty());
  engine::FontLibrary none;
  TextParams p;
  p.text = "x";
  std::vector<UiVertex> out;
  layout.Build(p, Box(0, 0, 100, 100), none, atlas, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
