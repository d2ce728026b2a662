/*
 * Checks that animation tracks can find UI properties by name and write them to the component that
 * carries them. Each lookup returns the property and sets the carrier, which is then passed to its
 * read or write function together with a four-float buffer.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatedProperty.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::AnimatedProperties;
using engine::Component;

class UiAnimatedPropertiesTest : public ui_test::UiScene {};

TEST_F(UiAnimatedPropertiesTest, TracksReachUiComponentsByName) {
  engine::Image* image = ui_test::MakeImage("Bar", canvas, 0, 0, 200, 20);
  engine::SceneObject* object = image->sceneObject();
  Component* carrier = nullptr;

  // Resolve fills in carrier through the reference, so it must run before each write that uses a
  // different property.
  const engine::AnimatedProperty* fill = AnimatedProperties::Resolve("fillAmount", *object, carrier);
  ASSERT_NE(fill, nullptr);
  // Only the first float matters for a scalar. The value is deliberately above 1 to show that the
  // write goes through the image's own clamping.
  float value[4] = {1.4f};
  fill->write(*carrier, value);
  EXPECT_EQ(image->fillAmount(), 1) << "the image keeps its fill within 0..1";

  const engine::AnimatedProperty* color = AnimatedProperties::Resolve("color", *object, carrier);
  ASSERT_NE(color, nullptr);
  float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  color->write(*carrier, rgba);
  EXPECT_EQ(image->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));

  const engine::AnimatedProperty* position = AnimatedProperties::Resolve("anchoredPosition", *object, carrier);
  ASSERT_NE(position, nullptr);
  float xy[4] = {30, 40};
  position->write(*carrier, xy);
  ui_test::ExpectRect(image->rectTransform()->canvasRect(), {30, 40, 200, 20}, "moved by a track");
  float back[4] = {};
  position->read(*carrier, back);
  EXPECT_EQ(back[0], 30);

  EXPECT_EQ(AnimatedProperties::Resolve("fillAmount", *canvas, carrier), nullptr) << "no image on the canvas";
}

}  // namespace
