/*
 * Checks how a rect's anchors, pivot, position and size turn into rectangles in its own space, in
 * canvas units and in screen pixels. Two tables hold hand-worked numbers, one for placements under
 * the canvas and one for the canvas scaler, and each row is run through the same checks. The other
 * tests change one thing, such as an offset, the parent, the screen size or the plain transform,
 * and read the results again. The fixture supplies a 1080 x 1920 screen at scale 1, where canvas
 * units and pixels coincide.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vec2;
using ui_test::ExpectRect;
using ui_test::MakeRect;

class RectTransformTest : public ui_test::UiScene {};

// One placement and its expected results. The size is the anchor span times the parent size, plus
// sizeDelta: "partial anchors" spans 0.5 x 0.25 of 1080 x 1920, which gives 540 x 480. Its left
// edge is 0.25 * 1080 + 10 = 280.
struct PlacementCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect local;       // in its own space, relative to the pivot
  Rect inCanvas;    // canvas units, origin at the canvas's lower-left corner
  // Distances from the lower-left anchor to the rect's lower-left corner and from the upper-right
  // anchor to its upper-right corner. They equal anchoredPosition - pivot * sizeDelta and
  // anchoredPosition + (1 - pivot) * sizeDelta. For "top bar" the y values are -50 - 100 = -150
  // and -50 + 0 = -50.
  Vec2 offsetMin, offsetMax;
};

// Parent: the 1080 x 1920 canvas.
const PlacementCase kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {-100, -50, 200, 100}, {440, 910, 200, 100}, {-100, -50}, {100, 50}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100},
     {0, 0, 200, 100}, {10, 20, 200, 100}, {10, 20}, {210, 120}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100},
     {-200, -100, 200, 100}, {870, 1800, 200, 100}, {-210, -120}, {-10, -20}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
     {-520, -930, 1040, 1860}, {20, 30, 1040, 1860}, {20, 30}, {-20, -30}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 100},
     {-540, -100, 1080, 100}, {0, 1770, 1080, 100}, {0, -150}, {0, -50}},
    {"pivot upper-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50},
     {0, -50, 100, 50}, {540, 910, 100, 50}, {0, -50}, {100, 0}},
    {"partial anchors", {0.25f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {0, 0},
     {-270, -240, 540, 480}, {280, 480, 540, 480}, {10, 0}, {10, 0}},
};

TEST_F(RectTransformTest, PlacementTable) {
  for (const PlacementCase& c : kPlacements) {
    RectTransform* rt = MakeRect(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    ExpectRect(rt->rect(), c.local, c.name);
    ExpectRect(rt->canvasRect(), c.inCanvas, c.name);
    // The same numbers serve for pixels because the canvas scale is 1 here.
    ExpectRect(rt->screenRect(), c.inCanvas, c.name);
    EXPECT_EQ(rt->offsetMin(), c.offsetMin) << c.name;
    EXPECT_EQ(rt->offsetMax(), c.offsetMax) << c.name;
  }
}

TEST_F(RectTransformTest, HalfSizeScreenHalvesPixelsButKeepsCanvasUnits) {
  // Half the reference resolution in both directions gives a scale of 0.5, so the canvas still
  // measures 1080 x 1920 units.
  Screen::SetSize(540, 960);
  for (const PlacementCase& c : kPlacements) {
    RectTransform* rt = MakeRect(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    ExpectRect(rt->canvasRect(), c.inCanvas, c.name);
    const Rect& r = c.inCanvas;
    ExpectRect(rt->screenRect(), {r.x / 2, r.y / 2, r.width / 2, r.height / 2}, c.name);
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform* rt = MakeRect("panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Only the lower edge rises to 100, so the height shrinks to 1920 - 100 = 1820. The upper offset
  // then takes off another 80.
  rt->SetOffsetMin({0, 100});
  ExpectRect(rt->canvasRect(), {0, 100, 1080, 1820}, "after offsetMin");
  rt->SetOffsetMax({0, -80});
  ExpectRect(rt->canvasRect(), {0, 100, 1080, 1740}, "after offsetMax");
  EXPECT_EQ(rt->offsetMin(), (Vec2{0, 100}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{0, -80}));
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParent) {
  RectTransform* panel = MakeRect("panel", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
  // Anchored along the panel's right edge with the pivot at its own lower right. It ends 10 units
  // left of that edge, and its height is the panel's 300 minus 20.
  RectTransform* child = MakeRect("child", panel->sceneObject(), {1, 0}, {1, 1}, {1, 0}, {-10, 0}, {50, -20});
  ExpectRect(child->canvasRect(), {100 + 400 - 10 - 50, 200, 50, 280}, "child");

  panel->SetSizeDelta({600, 300});
  ExpectRect(child->canvasRect(), {100 + 600 - 10 - 50, 200, 50, 280}, "after the parent grew");

  // Before scaling, the child's left edge is at 640, which is 540 from the panel's pivot. Doubling
  // that distance puts it at 100 + 1080 = 1180, and the child's size doubles as well.
  panel->sceneObject()->transform()->SetLocalScale({2, 2, 1});
  Rect screen = child->screenRect();
  // The panel scales around its pivot, its lower-left corner at (100, 200).
  ExpectRect(screen, {100 + 2 * 540, 200, 100, 560}, "scaled parent");
}

TEST_F(RectTransformTest, ScreenResizeMovesAnchoredElementsWithTheirCorner) {
  RectTransform* badge = MakeRect("badge", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100});
  world.Step();
  Screen::SetSize(1080, 2400);
  // Read before the next step, so the rect must already reflect the new screen: 2400 - 20 - 100 =
  // 2280. The stored local position is only checked after the step.
  ExpectRect(badge->canvasRect(), {870, 2280, 200, 100}, "canvas units");
  world.Step();
  // The stored local position follows too, so world-space queries agree.
  EXPECT_FLOAT_EQ(badge->localPosition().y, 1200 - 20);
  auto inWorld = badge->GetWorldCorners();
  auto screen = badge->GetScreenCorners();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(inWorld[i].x, screen[i].x, 1e-3);
    EXPECT_NEAR(inWorld[i].y, screen[i].y, 1e-3);
  }
  // Corner 2 is the upper right one, which is also the badge's pivot: 1080 - 10 and 2400 - 20.
  EXPECT_FLOAT_EQ(screen[2].x, 1070);
  EXPECT_FLOAT_EQ(screen[2].y, 2380);
}

TEST_F(RectTransformTest, LocalPositionWrittenByOthersBecomesTheAnchoredPosition) {
  RectTransform* rt = MakeRect("moved", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100});
  // Local positions count from the canvas's centre, so the right anchor lies at x = 540.
  EXPECT_EQ(rt->localPosition().x, 540 - 10);
  // An animation or a script moving the plain transform.
  rt->SetLocalPosition({500, 900, 3});
  // The anchor is at (540, 960) from the centre, so a local position of (500, 900) reads back as
  // (500 - 540, 900 - 960).
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{-40, -60}));
  ExpectRect(rt->canvasRect(), {1080 - 40 - 200, 1920 - 60 - 100, 200, 100}, "after the move");
  EXPECT_EQ(rt->localPosition().z, 3) << "z is left alone";

  // The link works both ways: writing the anchored position moves the local one back onto the
  // anchor.
  rt->SetAnchoredPosition({0, 0});
  EXPECT_EQ(rt->localPosition().x, 540);
}

TEST_F(RectTransformTest, EnsureKeepsAnExistingPlainPosition) {
  engine::SceneObject* object = engine::SceneObject::Create("plain", canvas);
  object->transform()->SetLocalPosition({30, 40, 0});
  RectTransform* rt = RectTransform::Ensure(*object);
  // The rect is found as a component of the same object, so pointers to a transform fetched before
  // Ensure should not be assumed to be this one.
  EXPECT_EQ(rt, object->GetComponent<RectTransform>());
  EXPECT_EQ(rt->localPosition().x, 30);
  // Anchored and local positions agree here, which means the anchor sits at the parent's own
  // origin.
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{30, 40}));
  EXPECT_EQ(RectTransform::Ensure(*object), rt) << "a second call changes nothing";
}

TEST_F(RectTransformTest, RotatedElementCoversItsTurnedArea) {
  RectTransform* bar = MakeRect("bar", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 20});
  bar->SetLocalEulerAngles({0, 0, 90});
  // A quarter turn about the centre (500, 500) swaps the extents: x runs from 490 to 510 and y
  // from 400 to 600.
  ExpectRect(bar->screenRect(), {490, 400, 20, 200}, "turned a quarter");
  EXPECT_TRUE(bar->ContainsScreenPoint({500, 590}));
  // This point lay inside the bar before the turn, so testing against the unrotated rect would
  // wrongly accept it.
  EXPECT_FALSE(bar->ContainsScreenPoint({590, 500}));
  Vec2 local;
  // Undoing the turn maps 50 pixels up on the screen to 50 units along the bar's own x axis.
  ASSERT_TRUE(bar->ScreenPointToLocal({500, 550}, &local));
  EXPECT_NEAR(local.x, 50, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST_F(RectTransformTest, ZeroScaleCoversNothing) {
  RectTransform* popup = MakeRect("popup", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  popup->SetLocalScale({0, 0, 0});
  // The point is the popup's own centre. With x and y scaled to zero there is no area left, and no
  // inverse to map a screen point back.
  EXPECT_FALSE(popup->ContainsScreenPoint({540, 960}));
  popup->SetLocalScale({1, 1, 0});
  EXPECT_TRUE(popup->ContainsScreenPoint({540, 960})) << "a flat z scale still covers its area";
}

TEST_F(RectTransformTest, RegisteredForContentUnderItsTypeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find("UI.RectTransform");
  ASSERT_NE(type, nullptr);
  auto created = type->Create();
  // The cast gives null unless the factory really built a RectTransform, so this checks the type
  // and not just that something was created.
  EXPECT_NE(dynamic_cast<RectTransform*>(created.get()), nullptr);
}

// ---- canvas scaler ------------------------------------------------------------------

struct ScalerCase {
  const char* name;
  int screenW, screenH;
  Vec2 reference;
  engine::CanvasScaler::ScaleMode mode;
  engine::CanvasScaler::ScreenMatchMode matchMode;
  // Weight between the width ratio (0) and the height ratio (1), used with MatchWidthOrHeight.
  float match;
  float expectedScale;
};

using Mode = engine::CanvasScaler::ScaleMode;
using Match = engine::CanvasScaler::ScreenMatchMode;
// The two ratios are blended by powers, not by a plain average. On a 1080 x 1080 screen they are 1
// and 0.5625, and halfway gives sqrt(0.5625) = 0.75, where an average would give 0.78. Likewise, 2
// and 0.5 cancel out to 1. Expand takes the smaller ratio and Shrink the larger.
const ScalerCase kScalers[] = {
    {"reference screen", 1080, 1920, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1},
    {"half size", 540, 960, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 0.5f},
    {"square, follow width", 1080, 1080, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1},
    {"square, follow height", 1080, 1080, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1,
     0.5625f},
    {"square, halfway", 1080, 1080, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 0.75f},
    {"twice as wide, half as high", 2160, 960, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight,
     0.5f, 1},
    {"expand", 1080, 1080, {1080, 1920}, Mode::ScaleWithScreenSize, Match::Expand, 0, 0.5625f},
    {"shrink", 1080, 1080, {1080, 1920}, Mode::ScaleWithScreenSize, Match::Shrink, 0, 1},
    {"match beyond 1 is clamped", 1080, 1080, {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 3,
     0.5625f},
    {"no reference resolution", 1080, 1920, {0, 0}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1},
    {"constant pixel size", 1080, 1920, {1080, 1920}, Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, 2},
};

TEST_F(RectTransformTest, ScalerTable) {
  auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  auto* c = canvas->GetComponent<engine::Canvas>();
  RectTransform* root = c->rectTransform();
  RectTransform* full = MakeRect("full", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Set once for the whole table, yet only the constant pixel size row expects 2. The rows that
  // scale with the screen must ignore it.
  scaler->SetScaleFactor(2);
  for (const ScalerCase& k : kScalers) {
    Screen::SetSize(k.screenW, k.screenH);
    // Each row sets all the scaler inputs that vary, so no row depends on the one before it.
    scaler->SetReferenceResolution(k.reference);
    scaler->SetUiScaleMode(k.mode);
    scaler->SetScreenMatchMode(k.matchMode);
    scaler->SetMatchWidthOrHeight(k.match);
    EXPECT_NEAR(c->scaleFactor(), k.expectedScale, 1e-5) << k.name;
    float w = static_cast<float>(k.screenW), h = static_cast<float>(k.screenH);
    // The canvas size in units is the pixel size divided by the scale, centred on the pivot. At
    // 0.5625 a 1080 pixel side is 1920 units, running from -960 to 960.
    ExpectRect(root->rect(), {-w / k.expectedScale / 2, -h / k.expectedScale / 2, w / k.expectedScale,
                              h / k.expectedScale},
               k.name);
    // Dividing by the scale and multiplying back must cancel, so a stretched child covers the
    // screen at whatever scale the row has.
    ExpectRect(full->screenRect(), {0, 0, w, h}, k.name);
  }
}

TEST_F(RectTransformTest, DisabledScalerMeansOnePixelPerUnit) {
  Screen::SetSize(540, 960);
  canvas->GetComponent<engine::CanvasScaler>()->SetEnabled(false);
  // With the scaler on, this screen would give 1080 x 1920 units at a scale of 0.5.
  ExpectRect(canvas->GetComponent<engine::Canvas>()->rectTransform()->canvasRect(), {0, 0, 540, 960}, "canvas");
}

TEST_F(RectTransformTest, NestedCanvasIsAnOrdinaryRect) {
  RectTransform* inner = MakeRect("inner", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  inner->sceneObject()->AddComponent<engine::Canvas>();
  // Set after the Canvas is added: a nested canvas that took its rect from the screen, as the root
  // does, would lose this offset.
  inner->SetOffsetMin({0, 100});
  auto* innerCanvas = inner->sceneObject()->GetComponent<engine::Canvas>();
  EXPECT_FALSE(innerCanvas->isRootCanvas());
  EXPECT_EQ(innerCanvas->rootCanvas(), canvas->GetComponent<engine::Canvas>());
  ExpectRect(inner->canvasRect(), {0, 100, 1080, 1820}, "the safe-area style offset sticks");
}

}  // namespace
