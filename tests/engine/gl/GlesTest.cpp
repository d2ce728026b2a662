// The same frame drawn through OpenGL ES 3.0, what browsers offer as WebGL 2: the
// shaders compile there and the picture shows the same things.
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/gl/GlScene.hpp"

namespace {

struct GlesTest : gl_tests::GlScene {
  // Left empty so that the base does not open a context of its own choosing; the test opens one
  // with gles set, and the inherited TearDown still releases it.
  void SetUp() override {}
};

TEST_F(GlesTest, AFrameDrawsTheSameThroughOpenGlEs) {
  engine::gl::OffscreenOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.gles = true;
  std::string error;
  surface_ = engine::gl::OpenOffscreen(options, &error);
  if (!surface_) GTEST_SKIP() << "no OpenGL ES context: " << error;
  EXPECT_STREQ(surface_->kind(), "EGL, OpenGL ES 3.0");
  engine::Screen::SetSize(kWidth, kHeight);

  MakeCamera();
  MakeShape("Box", {0, 0, 0}, {1, 0, 0, 1});
  MakeShape("Sphere", {2, 2, 0}, {0, 1, 0, 1}, true);
  engine::SceneObject* canvas = MakeCanvas();
  auto* label = MakeRect(canvas, 10, 10, 220, 50)->AddComponent<engine::Text>();
  label->SetText("<b>12,345</b> $");
  label->SetFontSize(30);
  Draw();
  EXPECT_TRUE(gl_tests::IsRed(At(kWidth / 2, kHeight / 2)));
  EXPECT_TRUE(gl_tests::IsBlue(At(2, kHeight - 3)));
  // The sphere is lit, so its green varies with shading and the check asks for less than IsGreen
  // does.
  EXPECT_GT(Count([](gl_tests::Pixel p) { return p[1] > 100 && p[0] < 60; }), 100);
  // This is the label's own rect: from (10, 10), 220 wide and 50 high, it ends at (230, 60).
  EXPECT_GT(Count(gl_tests::IsWhitish, 10, 10, 230, 60), 200);
}

}  // namespace
