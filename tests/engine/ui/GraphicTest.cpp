/*
 * Checks values that graphics and sprites limit, derive or refuse: the fill amount, the rect
 * transform a graphic brings along, the displayed colour and the sprite data accepted on loading.
 * The graphic tests run on a scene's canvas, while the sprite test needs no scene.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Image.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

class GraphicTest : public ui_test::UiScene {};

TEST_F(GraphicTest, FillAmountStaysWithinZeroAndOne) {
  engine::Image* image = ui_test::MakeImage("Bar", canvas, 0, 0, 100, 10);
  struct Case {
    float given, stored;
  };
  // NaN must be stored as 0; it compares false with both bounds, so a clamp built on comparisons
  // can let it through.
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-0.1f, 0}, Case{1, 1}, Case{0, 0},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    image->SetFillAmount(c.given);
    EXPECT_EQ(image->fillAmount(), c.stored) << c.given;
  }
}

TEST_F(GraphicTest, GraphicOnAPlainObjectGetsARectTransform) {
  engine::SceneObject* object = engine::SceneObject::Create("Label", canvas);
  // Set before the text is added, so the position must survive as the anchored position.
  object->transform()->SetLocalPosition({12, 34, 0});
  auto* text = object->AddComponent<engine::Text>();
  ASSERT_NE(text->rectTransform(), nullptr);
  EXPECT_EQ(text->rectTransform()->anchoredPosition(), (engine::Vec2{12, 34}));
  EXPECT_EQ(text->canvas(), canvas->GetComponent<engine::Canvas>());
}

TEST_F(GraphicTest, DisplayColourIsTheColourTimesTheTint) {
  engine::Image* image = ui_test::MakeImage("Icon", canvas, 0, 0, 10, 10);
  image->SetColor({1, 0.5f, 0.2f, 1});
  image->SetTint({0.5f, 0.5f, 1, 0.5f});
  // Channel by channel, alpha included: green is 0.5 x 0.5 = 0.25.
  EXPECT_EQ(image->displayColor(), (engine::Color{0.5f, 0.25f, 0.2f, 0.5f}));
}

TEST(SpriteTest, LoadedSpriteNeedsATextureAndASaneRect) {
  struct Case {
    const char* texture;
    engine::Vec4 rect;
    bool ok;
  };
  for (Case c : {Case{"textures/ui.png", {0, 0, 64, 64}, true}, Case{"", {0, 0, 64, 64}, false},
                 Case{"textures/ui.png", {0, 0, -1, 64}, false}}) {
    engine::Sprite sprite;
    sprite.SetTexturePath(c.texture);
    sprite.SetRect(c.rect);
    std::string error;
    EXPECT_EQ(sprite.OnLoaded(&error), c.ok) << c.texture;
    EXPECT_EQ(error.empty(), c.ok);
  }
}

}  // namespace
