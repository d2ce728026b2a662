// The pointer position in screen widths and the canvas position conversions, on a
// 1080 x 1920 screen with a canvas of the same size.
#include <gtest/gtest.h>

#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/input/CanvasPositioningExtensions.hpp"
#include "src/framework/input/InputExtension.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::CanvasPositioningExtensions;

// Compares each axis separately with a tolerance of 0.01, which leaves room for float rounding in
// positions that run to hundreds of canvas units.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
  EXPECT_NEAR(actual.z, expected.z, 1e-2f);
}

class CoordinateTest : public ::testing::Test {
 protected:
  // The reference resolution equals the screen size, so one canvas unit is one pixel and the tests
  // can state expected positions in pixels. Tests that need a main camera add it themselves.
  CoordinateTest() {
    engine::Screen::SetSize(1080, 1920);
    engine::SceneObject* object = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*object);
    canvas = object->AddComponent<engine::Canvas>();
    object->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    world.Step();
  }
  engine::Camera* MakeMainCamera(bool orthographic) {
    engine::SceneObject* object = engine::SceneObject::Create("Main Camera");
    object->SetTag(engine::Camera::kMainCameraTag);
    // Placed off the origin on x and y, so a conversion that ignored the camera's position would
    // miss the expected values. The point straight ahead is (1, 2, z), not (0, 0, z).
    object->transform()->SetPosition({1, 2, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(orthographic);
    return camera;
  }

  testing_support::TestWorld world;
  engine::Canvas* canvas = nullptr;
};

TEST_F(CoordinateTest, PointerPositionIsMeasuredInScreenWidths) {
  engine::ScriptedInput::Install(world.world()).Press(540, 960);
  world.Step();
  const engine::Vec2 p = PLGameplay::InputExtension::unescaledMousePosition();
  EXPECT_NEAR(p.x, 0.5f, 1e-6f);
  // The height is divided by the width as well: 960 / 1080 is about 0.889, where a viewport
  // coordinate would be 0.5.
  EXPECT_NEAR(p.y, 960.0f / 1080.0f, 1e-6f);
}

TEST_F(CoordinateTest, ViewportAndScreenPositionsMapAroundTheCanvasCentre) {
  // Offsets count from the centre: (0.75 - 0.5) * 1080 = 270 and (0.25 - 0.5) * 1920 = -480. The
  // input z of 7 is dropped.
  ExpectNear(CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, {0.75f, 0.25f, 7}), {270, -480, 0});
  // 810 / 1080 = 0.75 and 480 / 1920 = 0.25, so this is the same point as above, given in pixels.
  ExpectNear(CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {810, 480, 3}), {270, -480, 0});
  ExpectNear(CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {0, 0, 0}), {-540, -960, 0});
}

TEST_F(CoordinateTest, WorldPositionsGoThroughTheMainCameraOrTheGivenOne) {
  // Must run before MakeMainCamera: with no camera passed and none made by the test, the result is
  // exactly the zero vector.
  EXPECT_EQ(CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, {0, 0, 0}), (engine::Vec3{}));
  engine::Camera* camera = MakeMainCamera(false);
  // Straight ahead of the camera: the canvas centre.
  ExpectNear(CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, {1, 2, 5}), {0, 0, 0});
  const engine::Vec3 world{3, 1, 4};
  const engine::Vec3 viewport = camera->WorldToViewportPoint(world);
  // The expected value is built from the camera's own viewport point, so this checks that the two
  // conversions agree rather than fixed numbers.
  ExpectNear(CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, world, camera),
             CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, viewport));
}

TEST_F(CoordinateTest, RandomVisiblePointsLieInTheOrthographicViewAtTheGivenDepth) {
  MakeMainCamera(true);  // half height 5, half width 5 * 1080 / 1920
  // The points are random, so the test checks bounds over fifty draws: x from -1.8125 to 3.8125
  // and y from -3 to 7, centred on the camera.
  for (int i = 0; i < 50; ++i) {
    const engine::Vec3 p = CanvasPositioningExtensions::GetRandomVisableWorldPoint(7.5f);
    EXPECT_GE(p.x, 1 - 2.8125f - 1e-3f);
    EXPECT_LE(p.x, 1 + 2.8125f + 1e-3f);
    EXPECT_GE(p.y, 2 - 5 - 1e-3f);
    EXPECT_LE(p.y, 2 + 5 + 1e-3f);
    // The depth is a world z, not a distance from the camera, which at z -10 would give -2.5.
    EXPECT_EQ(p.z, 7.5f);
  }
}

}  // namespace
