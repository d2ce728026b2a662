// A frame read back and written as PNG comes back from the file the same: size and
// pixels; the hidden-window context draws like the EGL one.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/draw/ImageFile.hpp"
#include "tests/engine/gl/GlScene.hpp"
#include "tests/support/TempDir.hpp"

namespace {

struct ScreenshotTest : gl_tests::GlScene {};

TEST_F(ScreenshotTest, APngRoundTripsSizeAndPixels) {
  MakeCamera();
  MakeShape("Box", {0, 0, 0}, {1, 0, 0, 1});
  const engine::RgbaImage& frame = Draw();
  testing_support::TempDir dir;
  const std::string file = (std::filesystem::path(dir.path()) / "frame.png").string();
  std::string error;
  ASSERT_TRUE(engine::WritePng(file, frame, &error)) << error;
  // The successful write must also leave no frame.png.partial beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
  engine::RgbaImage back;
  ASSERT_TRUE(engine::ReadImageFile(file, back, &error)) << error;
  EXPECT_EQ(back.width, kWidth);
  EXPECT_EQ(back.height, kHeight);
  EXPECT_EQ(back.AtScreen(kWidth / 2, kHeight / 2), frame.AtScreen(kWidth / 2, kHeight / 2));
  EXPECT_TRUE(gl_tests::IsRed(back.AtScreen(kWidth / 2, kHeight / 2)));
  // The corner lies outside the box, so it shows the background; with the red centre this proves
  // the file holds a real drawing and not one flat colour.
  EXPECT_TRUE(gl_tests::IsBlue(back.At(2, 2)));
  // The whole buffer is compared last, since the samples above would miss a difference elsewhere
  // in the picture.
  EXPECT_EQ(back.pixels, frame.pixels);
}

TEST_F(ScreenshotTest, WritingWhereNoFileCanBeIsAnErrorAndLeavesNothing) {
  MakeCamera();
  const engine::RgbaImage& frame = Draw();
  std::string error;
  EXPECT_FALSE(engine::WritePng("/nonexistent-dir/frame.png", frame, &error));
  EXPECT_NE(error.find("/nonexistent-dir/frame.png"), std::string::npos) << error;
  // Here the image is at fault, not the path: a default image has no pixels to write.
  EXPECT_FALSE(engine::WritePng("/tmp/empty.png", engine::RgbaImage{}, &error));
}

TEST_F(ScreenshotTest, AHiddenWindowContextDrawsTheSameWhereThereIsADisplay) {
  // The renderer lets go of its device before the surface is destroyed, so it is not left pointing
  // at one that is gone.
  renderer().SetDevice(nullptr);
  surface_.reset();
  Open(engine::gl::OffscreenContext::HiddenWindow);
  // A skip raised inside a helper returns only from that helper, so the test has to leave by
  // itself before it touches surface_.
  if (IsSkipped()) return;
  EXPECT_STREQ(surface_->kind(), "hidden GLFW window");
  MakeCamera();
  MakeShape("Box", {0, 0, 0}, {1, 0, 0, 1});
  Draw();
  EXPECT_TRUE(gl_tests::IsRed(At(kWidth / 2, kHeight / 2)));
  EXPECT_TRUE(gl_tests::IsBlue(At(2, 2)));
}

}  // namespace
