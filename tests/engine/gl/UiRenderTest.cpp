// The UI pass through OpenGL: text draws text-coloured pixels inside its rect (bold
// ones more of them, aligned to its side), a radial fill at a quarter covers about a
// quarter, later siblings cover earlier ones, and the UI covers the 3D view.
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/gl/GlScene.hpp"

namespace {

using engine::Color;
using engine::SceneObject;
using gl_tests::Pixel;

struct UiRenderTest : gl_tests::GlScene {
  engine::Text* MakeText(SceneObject* parent, float x, float y, float w, float h, const char* text, int32_t size,
                         engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    auto* t = MakeRect(parent, x, y, w, h)->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(anchor);
    t->SetColor({1, 1, 1, 1});
    return t;
  }
  engine::Image* MakeImage(SceneObject* parent, float x, float y, float w, float h, Color color) {
    auto* image = MakeRect(parent, x, y, w, h)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
  }
  // Mean x of the pixels `test` accepts.
  double CentreX(const std::function<bool(Pixel)>& test) const {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (test(At(x, y))) sum += x, ++n;
    return n ? sum / n : -1;
  }
};

TEST_F(UiRenderTest, TextDrawsTextColouredPixelsInsideItsRectOnly) {
  SceneObject* canvas = MakeCanvas();
  MakeText(canvas, 20, 130, 200, 60, "HELLO", 40);
  Draw();
  const int inside = Count(gl_tests::IsWhitish, 20, 130, 220, 190);
  EXPECT_GT(inside, 400);
  EXPECT_EQ(Count(gl_tests::IsWhitish), inside);
  // Letters, not a filled box: most of the rect stays dark.
  EXPECT_LT(inside, 200 * 60 / 2);
}

TEST_F(UiRenderTest, BoldTextHasMoreInkAndAlignmentPicksTheSide) {
  SceneObject* canvas = MakeCanvas();
  engine::Text* label = MakeText(canvas, 0, 130, 240, 60, "Hello", 30);
  Draw();
  const int regular = Count(gl_tests::IsWhitish);
  label->SetText("<b>Hello</b>");
  Draw();
  const int bold = Count(gl_tests::IsWhitish);
  EXPECT_GT(bold, regular * 1.15) << regular << " vs " << bold;
  label->SetAlignment(engine::TextAnchor::MiddleLeft);
  Draw();
  EXPECT_LT(CentreX(gl_tests::IsWhitish), kWidth / 3.0);
  label->SetAlignment(engine::TextAnchor::MiddleRight);
  Draw();
  EXPECT_GT(CentreX(gl_tests::IsWhitish), kWidth * 2 / 3.0);
}

TEST_F(UiRenderTest, RadialFillAtAQuarterCoversAboutAQuarter) {
  SceneObject* canvas = MakeCanvas();
  engine::Image* dial = MakeImage(canvas, 70, 110, 100, 100, {1, 0, 0, 1});
  dial->SetType(engine::Image::Type::Filled);
  dial->SetFillMethod(engine::Image::FillMethod::Radial360);
  dial->SetFillAmount(0.25f);
  Draw();
  const int red = Count(gl_tests::IsRed);
  EXPECT_NEAR(red, 2500, 150);
  EXPECT_EQ(Count(gl_tests::IsRed, 70, 110, 170, 210), red);
  // Clockwise from the bottom: the lower-left quarter.
  EXPECT_TRUE(gl_tests::IsRed(At(95, 135)));
  EXPECT_TRUE(gl_tests::IsBlack(At(145, 185)));
  dial->SetFillAmount(0.75f);
  Draw();
  EXPECT_NEAR(Count(gl_tests::IsRed), 7500, 250);
}

TEST_F(UiRenderTest, LaterSiblingsCoverEarlierOnesAndTheUiCoversTheScene) {
  MakeCamera();
  MakeShape("Box", {0, 0, 0}, {1, 0, 0, 1})->transform()->SetLocalScale({3, 3, 3});
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, 100, 140, 40, 40, {0, 1, 0, 1});
  MakeImage(canvas, 120, 160, 40, 40, {1, 1, 1, 1});
  Draw();
  EXPECT_TRUE(gl_tests::IsGreen(At(110, 150)));
  EXPECT_TRUE(gl_tests::IsWhitish(At(130, 170)));   // the later one on top where they overlap
  EXPECT_TRUE(gl_tests::IsRed(At(kWidth / 2 - 25, kHeight / 2 - 25)));  // the box around them
}

TEST_F(UiRenderTest, HalfTransparentImagesBlendOverWhatIsBehind) {
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, 0, 0, 240, 320, {0, 0, 1, 1});
  MakeImage(canvas, 0, 0, 240, 320, {1, 0, 0, 0.5f});
  Draw();
  const Pixel p = At(120, 160);
  EXPECT_NEAR(p[0], 128, 3);
  EXPECT_NEAR(p[2], 127, 3);
}

}  // namespace
