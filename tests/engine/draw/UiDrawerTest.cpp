// What the UI pass submits: hierarchy order within canvases, canvases by sorting
// order, hidden parts left out, images over their screen rects (cut by fills), text
// batched with rectangles, a sprite whose picture is missing drawn plain, and kept
// label layouts that match fresh ones.
#include "engine/draw/UiDrawer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISystem.hpp"
#include "tests/engine/draw/SceneFixture.hpp"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

struct UiDrawerTest : draw_tests::SceneFixture {
  UiDrawerTest() { canvas = MakeCanvas("Canvas"); }

  SceneObject* MakeCanvas(const char* name, int32_t order = 0) {
    SceneObject* o = SceneObject::Create(name);
    engine::RectTransform::Ensure(*o);
    o->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    o->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    return o;
  }
  // A rect in canvas units (1080 x 1920 reference, drawn at half size) from the canvas's lower-left corner.
  SceneObject* MakeRect(const char* name, SceneObject* parent, float x, float y, float w, float h) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = engine::RectTransform::Ensure(*o);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return o;
  }
  engine::Image* MakeImage(const char* name, SceneObject* parent, Color color, float x = 0, float y = 0,
                           float w = 200, float h = 200) {
    auto* image = MakeRect(name, parent, x, y, w, h)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
  }
  // The colours of the UI's quads in the order they were submitted (first vertex of each run of six).
  std::vector<Color> QuadColours() const {
    std::vector<Color> out;
    for (std::size_t i = 0; i < device.uiVertices.size(); i += 6) out.push_back(device.uiVertices[i].color);
    return out;
  }

  SceneObject* canvas = nullptr;
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST_F(UiDrawerTest, ParentsBeforeChildrenAndSiblingsInOrder) {
  engine::Image* panel = MakeImage("Panel", canvas, kRed);
  MakeImage("Child", panel->sceneObject(), kGreen);
  engine::Image* later = MakeImage("Later", canvas, kBlue);
  Attach();
  tw.Step();
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kRed, kGreen, kBlue}));
  later->sceneObject()->SetSiblingIndex(0);
  tw.Step();
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kBlue, kRed, kGreen}));
}

TEST_F(UiDrawerTest, CanvasesDrawBySortingOrderThenHierarchy) {
  SceneObject* top = MakeCanvas("Top", 10);
  SceneObject* bottom = MakeCanvas("Bottom", -1);
  MakeImage("A", canvas, kRed);
  MakeImage("B", top, kGreen);
  MakeImage("C", bottom, kBlue);
  Attach();
  tw.Step();
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kBlue, kRed, kGreen}));
}

TEST_F(UiDrawerTest, HiddenPartsAreLeftOut) {
  MakeImage("Shown", canvas, kRed);
  MakeImage("Inactive", canvas, kGreen)->sceneObject()->SetActive(false);
  MakeImage("Disabled", canvas, kGreen)->SetEnabled(false);
  MakeImage("Clear", canvas, {1, 1, 1, 0});
  SceneObject* group = MakeRect("Group", canvas, 0, 0, 100, 100);
  auto* nested = group->AddComponent<engine::Canvas>();
  MakeImage("In group", group, kBlue);
  nested->SetEnabled(false);
  Attach();
  tw.Step();
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kRed}));
  nested->SetEnabled(true);
  tw.Step();
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kRed, kBlue}));
}

// A rounded image (200 x 100 units at half size: 100 x 50 pixels, corners of 20
// units: 10 pixels) stays inside its rect and keeps off its corners, fading to clear
// at its edge; its shadow comes first, offset and blurred, fading out too.
TEST_F(UiDrawerTest, RoundedImagesKeepOffTheirCornersAndTheirShadowsComeFirst) {
  engine::Image* panel = MakeImage("Panel", canvas, kRed, 100, 100, 200, 100);
  panel->SetCornerRadius(20);
  Attach();
  tw.Step();
  const auto& v = device.uiVertices;
  ASSERT_FALSE(v.empty());
  float nearestCorner = 1e9f;
  bool clearEdge = false;
  for (const engine::UiVertex& p : v) {
    EXPECT_GE(p.position.x, 50 - 0.6f);
    EXPECT_LE(p.position.x, 150 + 0.6f);
    EXPECT_GE(p.position.y, 50 - 0.6f);
    EXPECT_LE(p.position.y, 100 + 0.6f);
    for (Vec2 corner : {Vec2{50, 50}, Vec2{150, 50}, Vec2{50, 100}, Vec2{150, 100}})
      nearestCorner = std::min(nearestCorner, Vec2::Distance(p.position, corner));
    clearEdge = clearEdge || p.color.a == 0;
    EXPECT_EQ(p.color.r, 1.0f);
  }
  // Round a 10-pixel corner the outline passes 10 x (sqrt 2 - 1) = 4.1 pixels from the corner.
  EXPECT_GT(nearestCorner, 3.4f);
  EXPECT_TRUE(clearEdge);

  panel->SetShadowSize(20);
  panel->SetShadowOffset({0, -10});
  panel->SetShadowColor({0, 0, 0, 0.5f});
  tw.Step();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front().color, (Color{0, 0, 0, 0.5f}));
  float lowest = 1e9f;
  for (const engine::UiVertex& p : v)
    if (p.color.r == 0) lowest = std::min(lowest, p.position.y);
  EXPECT_NEAR(lowest, 50 - 5 - 5, 0.01f);  // 5 pixels down, half the 10-pixel blur out
  EXPECT_EQ(v.back().color.r, 1.0f);       // the panel over it
}

TEST_F(UiDrawerTest, ImagesCoverTheirScreenRectAndFillsCutThem) {
  engine::Image* image = MakeImage("Bar", canvas, kWhite, 100, 200, 400, 60);
  image->SetTint({1, 0.5f, 1, 1});
  Attach();
  tw.Step();
  ASSERT_EQ(device.uiVertices.size(), 6u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& v : device.uiVertices) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  // Canvas units are half a pixel at 540 x 960.
  EXPECT_FLOAT_EQ(minX, 50);
  EXPECT_FLOAT_EQ(maxX, 250);
  EXPECT_FLOAT_EQ(minY, 100);
  EXPECT_FLOAT_EQ(maxY, 130);
  EXPECT_EQ(device.uiVertices[0].color, (Color{1, 0.5f, 1, 1}));

  image->SetType(engine::Image::Type::Filled);
  image->SetFillMethod(engine::Image::FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  tw.Step();
  maxX = -1e9f;
  for (const auto& v : device.uiVertices) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 100);
  image->SetFillAmount(0);
  tw.Step();
  EXPECT_TRUE(device.uiVertices.empty());
}

// A rounded bar filled across (400 x 60 units: 200 x 30 pixels, corners of 30 units)
// is its filled part, rounded: a quarter filled reaches 50 pixels from its left
// edge and keeps off the filled part's corners; filled from the right it starts
// there; empty it draws nothing.
TEST_F(UiDrawerTest, ARoundedBarIsItsFilledPartRounded) {
  engine::Image* bar = MakeImage("Bar", canvas, kWhite, 100, 200, 400, 60);
  bar->SetType(engine::Image::Type::Filled);
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar->SetCornerRadius(30);
  Attach();
  struct Case {
    int origin;
    float amount, left, right;
  };
  for (const Case c : {Case{0, 0.25f, 50, 100}, Case{1, 0.25f, 200, 250}, Case{0, 1, 50, 250}}) {
    SCOPED_TRACE(c.origin);
    bar->SetFillOrigin(c.origin);
    bar->SetFillAmount(c.amount);
    tw.Step();
    const auto& v = device.uiVertices;
    ASSERT_FALSE(v.empty());
    float minX = 1e9f, maxX = -1e9f, nearestCorner = 1e9f;
    for (const engine::UiVertex& p : v) {
      minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
      for (Vec2 corner : {Vec2{c.left, 100}, Vec2{c.right, 100}, Vec2{c.left, 130}, Vec2{c.right, 130}})
        nearestCorner = std::min(nearestCorner, Vec2::Distance(p.position, corner));
    }
    EXPECT_NEAR(minX, c.left - 0.5f, 0.01f);
    EXPECT_NEAR(maxX, c.right + 0.5f, 0.01f);
    EXPECT_GT(nearestCorner, 3.4f);
  }
  bar->SetFillAmount(0);
  tw.Step();
  EXPECT_TRUE(device.uiVertices.empty());
}

TEST_F(UiDrawerTest, TextAndRectanglesShareTheAtlasBatch) {
  MakeImage("Button", canvas, kGreen, 0, 0, 400, 100);
  auto* label = MakeRect("Label", canvas, 0, 0, 400, 100)->AddComponent<engine::Text>();
  label->SetText("Buy");
  label->SetFontSize(40);
  Attach();
  tw.Step();
  ASSERT_EQ(device.uiBatches.size(), 1u);
  EXPECT_EQ(device.uiBatches[0].format, engine::TextureFormat::Alpha8);
  EXPECT_EQ(device.uiBatches[0].vertexCount, 4u * 6u);
  ASSERT_FALSE(device.textures.empty());
  EXPECT_EQ(device.uiBatches[0].texture, 1u);
  EXPECT_EQ(device.textures[0].format, engine::TextureFormat::Alpha8);
}

TEST_F(UiDrawerTest, TheAtlasIsUploadedOnlyWhenItChanged) {
  auto* label = MakeRect("Label", canvas, 0, 0, 600, 100)->AddComponent<engine::Text>();
  label->SetText("123");
  Attach();
  tw.Step();
  const int afterFirst = device.textures.at(0).updates;
  EXPECT_GE(afterFirst, 1);
  tw.Step(5);
  EXPECT_EQ(device.textures[0].updates, afterFirst);
  label->SetText("456");
  tw.Step();
  EXPECT_EQ(device.textures[0].updates, afterFirst + 1);
  // Another device gets its own atlas; the old one's textures are released.
  draw_tests::RecordingDevice other;
  renderer().SetDevice(&other);
  EXPECT_TRUE(device.textures[0].destroyed);
  tw.Step();
  EXPECT_EQ(other.textures.at(0).updates, 1);
  renderer().SetDevice(nullptr);
}

TEST_F(UiDrawerTest, ASpriteWithoutItsPictureIsDrawnPlainAndLoggedOnce) {
  engine::LogCapture log;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->SetTexturePath("textures/none.png");
  engine::Image* image = MakeImage("Icon", canvas, kRed);
  image->SetSprite(engine::AssetRef<engine::Sprite>(sprite));
  Attach();
  tw.Step(3);
  ASSERT_EQ(device.uiBatches.size(), 1u);
  EXPECT_EQ(device.uiBatches[0].format, engine::TextureFormat::Alpha8);
  int errors = 0;
  for (const auto& e : log.Entries())
    if (e.level == engine::LogLevel::Error && e.message.find("textures/none.png") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

}  // namespace

// Kept label layouts against fresh ones: labels edited at random frame by frame
// (text, size, style, colour, place, size of the rect, shown or not), and the
// small atlas made to start over now and then, give the very triangles a drawer
// laying every label out afresh gives, on the same atlas.
TEST_F(UiDrawerTest, KeptLabelLayoutsAreWhatAFreshLayoutGivesUnderRandomEdits) {
  engine::FontLibrary fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(std::string(HOSPITAL_CONTENT_DIR) + "/fonts", &error)) << error;
  engine::GlyphAtlas atlas(128);
  draw_tests::RecordingDevice textures;
  const engine::UiDrawer::Context context{&textures, &fonts, &atlas, 1, nullptr};
  engine::UiDrawer kept, fresh(false);

  std::vector<engine::Text*> labels;
  std::vector<engine::RectTransform*> rects;
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = MakeRect("Label", canvas, 50.0f * i, 100.0f * i, 400, 120);
    labels.push_back(o->AddComponent<engine::Text>());
    rects.push_back(o->GetComponent<engine::RectTransform>());
    labels.back()->SetText("Patients " + std::to_string(i));
  }
  const char* texts[] = {"Cure", "$1,250", "Level <b>3</b>", "two\nlines", "a longer label that wraps", "Üben", ""};
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto& ui = tw->GetSystem<engine::UISystem>();
  for (int frame = 0; frame < 300; ++frame) {
    for (int edit = pick(3); edit > 0; --edit) {
      const int i = pick(4);
      engine::Text& label = *labels[i];
      switch (pick(8)) {
        case 0: label.SetText(texts[pick(7)]); break;
        case 1: label.SetFontSize(10 + pick(60)); break;
        case 2: label.SetBold(!label.bold()); break;
        case 3: label.SetAlignment(pick(2) ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::UpperLeft); break;
        case 4: label.SetColor({1, 0.5f, 0.25f, static_cast<float>(pick(4)) / 3}); break;
        case 5: rects[i]->SetAnchoredPosition({static_cast<float>(pick(300)), static_cast<float>(pick(900))}); break;
        case 6: rects[i]->SetSizeDelta({100.0f + static_cast<float>(pick(400)), 120}); break;
        default: label.sceneObject()->SetActive(!label.sceneObject()->activeSelf()); break;
      }
    }
    ui.SyncLayout();
    kept.Build(ui, context);
    fresh.Build(ui, context);
    const auto resolve = [](const engine::UiDrawer& d) {
      return draw_tests::RecordingDevice::Resolve<engine::UiVertex>(d.vertices(), d.indices());
    };
    ASSERT_EQ(resolve(kept), resolve(fresh)) << "frame " << frame;
  }
  EXPECT_GT(atlas.generation(), 0u);
}
