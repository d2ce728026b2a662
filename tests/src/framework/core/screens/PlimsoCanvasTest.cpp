// The safe-area canvas: a canvas rectangle stretched over its parent and pulled in
// by the device's safe-area insets, on a 1000 x 2000 screen whose root canvas has
// a 500 x 1000 reference (two pixels per canvas unit).
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/core/screens/PlimsoCanvas.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLCore::UI::PlimsoCanvas;

// One world, root canvas and screen setup per instance. The world member is built before the
// constructor body creates any object, and it is destroyed only after the destructor body has run.
struct SafeAreaScene {
  explicit SafeAreaScene(engine::Rect safeArea) {
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetSafeArea(safeArea);
    root = engine::SceneObject::Create("Root");
    engine::RectTransform::Ensure(*root);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({500, 1000});
  }
  ~SafeAreaScene() {
    engine::Screen::SetSize(1080, 1920);
    engine::Resources::Clear();
  }
  // Clones the prefab under the root and runs one frame before handing out the component, so
  // callers read the layout as it stands after that frame. The returned pointer belongs to the
  // scene's world and must not be used after the scene is gone.
  PlimsoCanvas* Place(const char* prefab) {
    engine::SceneObject* clone =
        engine::Instantiate(engine::Resources::Load(std::string("Prefabs/UI/") + prefab), root);
    world.Step();
    return clone->GetComponent<PlimsoCanvas>();
  }

  testing_support::TestWorld world;
  engine::SceneObject* root = nullptr;
};

// The tolerance absorbs float rounding from the canvas scaling; the label tells which of several
// checks in a loop failed.
void ExpectVec(engine::Vec2 actual, engine::Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Expected offsets are in canvas units, while the safe area is in screen pixels.
struct InsetCase {
  const char* prefab;
  engine::Rect safeArea;
  engine::Vec2 offsetMin;
  engine::Vec2 offsetMax;
};

TEST(PlimsoCanvas, InsetsFollowTheSafeAreaAndTheFlags) {
  // At two pixels per unit, 100 px at the bottom become an offsetMin.y of 50. The top loses 2000 -
  // 100 - 1700 = 200 px, so offsetMax.y is -100, negative because it pulls the upper edge down.
  const engine::Rect notched{0, 100, 1000, 1700};  // 100 px at the bottom, 200 px at the top
  const engine::Rect topOnly{0, 0, 1000, 1800};
  const InsetCase cases[] = {
      {"SafeAreaPlain", notched, {0, 0}, {0, 0}},
      {"SafeAreaBottom", notched, {0, 50}, {0, 0}},
      {"SafeAreaTop", notched, {0, 0}, {0, -100}},
      {"SafeAreaBoth", notched, {0, 50}, {0, -100}},
      // Insets apply only when the safe area starts above the bottom edge.
      {"SafeAreaBoth", topOnly, {0, 0}, {0, 0}},
  };
  for (const InsetCase& c : cases) {
    SCOPED_TRACE(c.prefab);
    SafeAreaScene scene(c.safeArea);
    PlimsoCanvas* fitter = scene.Place(c.prefab);
    engine::RectTransform* rect = fitter->GetRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vec2{1, 1}));
    ExpectVec(rect->offsetMin(), c.offsetMin, "offsetMin");
    ExpectVec(rect->offsetMax(), c.offsetMax, "offsetMax");
    // Insets added on top of the old ones would turn 50 into 100 here.
    fitter->UpdateSafeArea();  // applying again changes nothing
    ExpectVec(rect->offsetMin(), c.offsetMin, "offsetMin again");
    ExpectVec(rect->offsetMax(), c.offsetMax, "offsetMax again");
  }
}

// Checks the same insets in pixels: 1000 - 50 - 100 leaves 850 units, which is 1700 px, starting
// 50 units or 100 px above the bottom edge.
TEST(PlimsoCanvas, BothInsetsKeepTheCanvasExactlyInsideTheSafeArea) {
  SafeAreaScene scene({0, 100, 1000, 1700});
  const engine::Rect onScreen = scene.Place("SafeAreaBoth")->GetRect()->screenRect();
  EXPECT_NEAR(onScreen.x, 0, 1e-2f);
  EXPECT_NEAR(onScreen.y, 100, 1e-2f);
  EXPECT_NEAR(onScreen.width, 1000, 1e-2f);
  EXPECT_NEAR(onScreen.height, 1700, 1e-2f);
}

// Insets scale with the parent's height, not with the screen alone. The bottom inset is 100 / 2000
// = 5% and the top one 200 / 2000 = 10%, so under a 500-unit parent they become 25 and 50 units.
TEST(PlimsoCanvas, MovingTheCanvasUnderAnotherParentAppliesTheInsetsAgain) {
  SafeAreaScene scene({0, 100, 1000, 1700});
  engine::RectTransform* rect = scene.Place("SafeAreaBoth")->GetRect();
  engine::SceneObject* lowerHalf = engine::SceneObject::Create("LowerHalf", scene.root);
  engine::RectTransform* half = engine::RectTransform::Ensure(*lowerHalf);
  half->SetAnchorMin({0, 0});
  half->SetAnchorMax({1, 0.5f});
  half->SetSizeDelta({0, 0});
  rect->sceneObject()->SetParent(lowerHalf, false);
  // The new offsets are read after a frame; the test makes no UpdateSafeArea call of its own.
  scene.world.Step();
  // The parent is 500 units high now.
  ExpectVec(rect->offsetMin(), {0, 25}, "offsetMin");
  ExpectVec(rect->offsetMax(), {0, -50}, "offsetMax");
}

TEST(PlimsoCanvas, BackgroundShowsTheSpriteOrHides) {
  SafeAreaScene scene({0, 0, 1000, 2000});
  PlimsoCanvas* plain = scene.Place("SafeAreaPlain");
  engine::SceneObject* plainBackground = plain->sceneObject()->Find("Background");
  // Find returns the child although it is inactive, so the hidden state can be checked on the
  // object itself.
  EXPECT_FALSE(plainBackground->activeSelf());

  PlimsoCanvas* withSprite = scene.Place("SafeAreaBoth");
  engine::SceneObject* background = withSprite->sceneObject()->Find("Background");
  EXPECT_TRUE(background->activeSelf());
  const auto& sprite = background->GetComponent<engine::Image>()->sprite();
  // Stops the test here when there is no sprite, because the next line dereferences it.
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texturePath(), "textures/ui.png");
}

}  // namespace
