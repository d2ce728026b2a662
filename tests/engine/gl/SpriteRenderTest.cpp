// Sprites drawn from picture files under the content root: the picture the right way
// up, and a sprite's rectangle (counted from the picture's lower-left corner) picking
// its part.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/Resources.hpp"
#include "engine/draw/ImageFile.hpp"
#include "engine/ui/Image.hpp"
#include "tests/engine/gl/GlScene.hpp"
#include "tests/support/TempDir.hpp"

namespace {

struct SpriteRenderTest : gl_tests::GlScene {
  void SetUp() override {
    GlScene::SetUp();
    if (IsSkipped()) return;
    // 2 x 2 texels: red, green on the top row; blue, white below.
    engine::RgbaImage picture;
    picture.Resize(2, 2);
    picture.Set(0, 0, {255, 0, 0, 255});
    picture.Set(1, 0, {0, 255, 0, 255});
    picture.Set(0, 1, {0, 0, 255, 255});
    picture.Set(1, 1, {255, 255, 255, 255});
    std::filesystem::create_directories(std::filesystem::path(content.path()) / "textures");
    std::string error;
    ASSERT_TRUE(engine::WritePng(content.File("textures/quad.png"), picture, &error)) << error;
    engine::Resources::SetContentRoot(content.path());
  }
  void TearDown() override {
    GlScene::TearDown();
    engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  }
  engine::Image* MakeSpriteImage(engine::Vec4 rect) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetTexturePath("textures/quad.png");
    sprite->SetRect(rect);
    auto* image = MakeRect(MakeCanvas(), 20, 20, 100, 100)->AddComponent<engine::Image>();
    image->SetSprite(engine::AssetRef<engine::Sprite>(sprite));
    return image;
  }
  testing_support::TempDir content;
};

TEST_F(SpriteRenderTest, ThePictureShowsTheRightWayUp) {
  MakeSpriteImage({0, 0, 0, 0});
  Draw();
  // Quarter centres of the image (lower-left corner at 20, 20; 100 pixels a side).
  EXPECT_TRUE(gl_tests::IsRed(At(45, 95)));
  EXPECT_TRUE(gl_tests::IsGreen(At(95, 95)));
  EXPECT_TRUE(gl_tests::IsBlue(At(45, 45)));
  EXPECT_TRUE(gl_tests::IsWhitish(At(95, 45)));
  EXPECT_TRUE(gl_tests::IsBlack(At(10, 10)));
}

TEST_F(SpriteRenderTest, ASpriteRectPicksItsPartOfThePicture) {
  engine::Image* image = MakeSpriteImage({1, 1, 1, 1});  // the upper-right texel
  Draw();
  EXPECT_TRUE(gl_tests::IsGreen(At(70, 70)));
  image->sprite()->SetRect({0, 0, 1, 1});  // the lower-left texel
  Draw();
  EXPECT_TRUE(gl_tests::IsBlue(At(70, 70)));
}

TEST_F(SpriteRenderTest, TheImageColourTintsThePicture) {
  engine::Image* image = MakeSpriteImage({0, 0, 0, 0});
  image->SetColor({1, 0, 0, 1});
  Draw();
  EXPECT_TRUE(gl_tests::IsRed(At(95, 45)));   // white texel, red tint
  EXPECT_TRUE(gl_tests::IsBlack(At(95, 95)));  // green texel, red tint
}

}  // namespace
