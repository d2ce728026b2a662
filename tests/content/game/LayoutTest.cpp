// The real game on screens of every shape, from a 9:21 phone to a 21:9 monitor, in
// its three stages (fresh start, three rooms, the big hospital), each screen reached
// by resizing the one before, as a player turning a phone or dragging a window
// would: the HUD's panels sit inside the safe area without overlapping, text keeps
// its size, and the playfield (every room and plot, the front of the queue with
// five patients behind it, the exit door and the money effect over it) is on
// screen and clear of every panel, with ground behind every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Screen.hpp"
#include "engine/draw/FontLibrary.hpp"
#include "engine/draw/GlyphAtlas.hpp"
#include "engine/draw/TextLayout.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hud/layout/HudLayout.hpp"
#include "tests/content/game/MainScene.hpp"

namespace game_content {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  float dpi = 96;
  engine::Rect safe{};  // empty: the whole screen
};

const ScreenCase kScreens[] = {
    {"9:16 window", 540, 960},
    {"9:16 phone", 1080, 1920},
    {"19.5:9 phone with a notch", 1080, 2340, 96 * 2.75f, {0, 60, 1080, 2180}},
    {"phone browser 390x844 at 3x", 1170, 2532, 96 * 3, {0, 102, 1170, 2289}},
    {"9:21 phone", 1080, 2520},
    {"tablet 3:4", 1536, 2048, 96 * 2},
    {"square", 1000, 1000},
    {"16:9 window", 1280, 720},
    {"landscape phone with a notch", 2340, 1080, 96 * 2.75f, {132, 63, 2076, 1017}},
    {"landscape phone browser 844x390 at 3x", 2532, 1170, 96 * 3, {141, 63, 2250, 1107}},
    {"16:10", 1680, 1050},
    {"21:9 monitor", 2520, 1080},
    {"back to portrait", 540, 960},
};

struct Stage {
  const char* name;
  int hospitalSize;  // the stored hospital-size level
  int firstScreen;   // the screen the game starts on, in kScreens
};
const Stage kStages[] = {{"fresh start", 1, 0}, {"three rooms", 3, 7}, {"big hospital", 9, 8}};

std::string Describe(const engine::Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + "]";
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}

struct LayoutTest : MainScene {
  struct Panel {
    std::string name;
    engine::Rect rect;  // screen pixels
  };

  std::vector<Panel> Panels() {
    std::vector<Panel> out;
    auto add = [&](const std::string& name, engine::SceneObject* o) {
      auto* rect = o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
      ASSERT_NE(rect, nullptr) << name;
      out.push_back({name, rect->screenRect()});
    };
    for (const char* name : {"Bank", "XPBar", "Speedometre", "TapHint"}) add(name, Find(name));
    for (const char* name : {"Rooms Button", "Price Button", "Speed Button"}) {
      engine::SceneObject* button = Find(name);
      add(name, button);
      add(std::string(name) + " hint", button ? button->transform()->Find("Hint")->sceneObject() : nullptr);
    }
    add("LevelUpButton", world().FindFirstObjectOfType<XPManager>(true)->Button());
    const HudArrangement& a = world().FindFirstObjectOfType<HudLayout>()->arrangement();
    const engine::Rect slot = a.settingsSlot;
    out.push_back({"settings slot", {slot.x * a.scale, slot.y * a.scale, slot.width * a.scale, slot.height * a.scale}});
    return out;
  }

  engine::SceneObject* Find(const std::string& name) {
    for (auto* rect : world().FindObjectsOfType<engine::RectTransform>(true))
      if (rect->sceneObject()->name() == name) return rect->sceneObject();
    return nullptr;
  }

  // World points that must be seen: corners of the hospital's pieces (lots, open
  // rooms, doctors, the corridor), of the exit door and gate, the queue's front
  // with five patients (heads included) and the money effect over the exit.
  std::vector<engine::Vec3> PlayfieldPoints() {
    std::vector<engine::Vec3> points;
    auto corners = [&](engine::Bounds b) {
      const engine::Vec3 lo = b.min(), hi = b.max();
      for (int c = 0; c < 8; ++c) points.push_back({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
    };
    Hospital* hospital = world().FindFirstObjectOfType<Hospital>();
    EXPECT_NE(hospital, nullptr);
    if (!hospital) return points;
    // The grounds (grass, trees, planters, paths) are scenery round the playfield and may run off screen.
    auto scenery = [](const engine::SceneObject* o) {
      for (; o; o = o->parent())
        if (o->name() == "Grounds") return true;
      return false;
    };
    for (auto* r : hospital->sceneObject()->GetComponentsInChildren<engine::Renderer>())
      if (!scenery(r->sceneObject())) corners(r->bounds());
    for (const char* name : {"Exit door", "Hospital exit"})
      for (auto* r : world().FindObject(name)->GetComponentsInChildren<engine::Renderer>()) corners(r->bounds());
    for (int i = 0; i <= 5; ++i) {
      points.push_back({0, 0, -0.95f * static_cast<float>(i)});
      points.push_back({0, 2.0f, -0.95f * static_cast<float>(i)});
    }
    // The coin over a paying patient at the exit, and its sparks above it.
    points.push_back({14, 2.6f, 1});
    points.push_back({14, 4.0f, 1});
    return points;
  }

  // Every label of the HUD on one line (the tap hint on at most two) within its
  // rectangle, measured with the game's own fonts.
  void CheckLabels(float scale) {
    if (!fonts_.loaded()) {
      std::string error;
      ASSERT_TRUE(fonts_.Load(std::string(HOSPITAL_CONTENT_DIR) + "/fonts", &error)) << error;
    }
    std::vector<engine::Text*> labels;
    world().FindFirstObjectOfType<HudLayout>()->sceneObject()->GetComponentsInChildren<engine::Text>(labels, true);
    world().FindFirstObjectOfType<XPManager>(true)->Button()->GetComponentsInChildren<engine::Text>(labels, true);
    for (engine::Text* label : labels) {
      if (label->text().empty()) continue;
      const engine::Rect r = dynamic_cast<engine::RectTransform*>(label->sceneObject()->transform())->screenRect();
      engine::TextParams params;
      params.text = label->text();
      params.fontSize = label->fontSize();
      params.alignment = label->alignment();
      params.bold = label->bold();
      engine::TextBox box;
      box.origin = {r.x, r.y};
      box.width = r.width;
      box.height = r.height;
      box.pixelsPerUnit = scale;
      quads_.clear();
      layout_.Build(params, box, fonts_, atlas_, quads_);
      const std::size_t allowed = label->sceneObject()->parent()->name() == "TapHint" ? 2 : 1;
      EXPECT_LE(layout_.lineCount(), allowed) << "\"" << label->text() << "\" wraps in " << label->sceneObject()->Path();
      for (std::size_t i = 0; i < layout_.lineCount(); ++i)
        EXPECT_LE(layout_.line(i).width, r.width + 0.5f) << "\"" << label->text() << "\" is cut";
      // An upgrade button's title stands clear of the track's icon beside it.
      if (engine::Transform* icon = label->sceneObject()->parent()->transform()->Find("Icon");
          icon && label->sceneObject()->name() == "Title" && layout_.lineCount() == 1) {
        const engine::Rect i = dynamic_cast<engine::RectTransform*>(icon)->screenRect();
        const float textLeft = r.x + (r.width - layout_.line(0).width) / 2;
        EXPECT_GE(textLeft, i.xMax() - 0.5f) << "\"" << label->text() << "\" runs under its icon in "
                                            << label->sceneObject()->Path();
      }
      // DejaVu's lines are 1.17 em high.
      EXPECT_LE(static_cast<float>(layout_.lineCount()) * 1.17f * static_cast<float>(label->fontSize()) * scale,
                r.height + 1.0f)
          << "\"" << label->text() << "\" overflows " << label->sceneObject()->Path();
    }
  }

  engine::FontLibrary fonts_;
  engine::GlyphAtlas atlas_;
  engine::TextLayout layout_;
  std::vector<engine::UiVertex> quads_;

  void CheckScreen(const ScreenCase& s, const std::string& where) {
    SCOPED_TRACE(where);
    const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    const engine::Rect safe = s.safe.width > 0 ? s.safe : screen;
    const std::vector<Panel> panels = Panels();
    const HudArrangement& a = world().FindFirstObjectOfType<HudLayout>()->arrangement();

    // Text keeps at least its size on a 540 x 960 window: half a dip per unit.
    EXPECT_GE(a.scale, 0.5f * s.dpi / 96 - 1e-4f) << "scale " << a.scale;
    for (std::size_t i = 0; i < panels.size(); ++i) {
      EXPECT_TRUE(Inside(panels[i].rect, safe)) << panels[i].name << " " << Describe(panels[i].rect) << " leaves the safe area";
      for (std::size_t j = i + 1; j < panels.size(); ++j)
        EXPECT_FALSE(Overlap(panels[i].rect, panels[j].rect))
            << panels[i].name << " " << Describe(panels[i].rect) << " overlaps " << panels[j].name << " "
            << Describe(panels[j].rect);
    }
    CheckLabels(a.scale);
    const auto xp = panels[1].rect, bank = panels[0].rect;
    EXPECT_NEAR(xp.x + xp.width / 2, bank.x + bank.width / 2, 1.0f) << "the experience bar is centred under the money";
    EXPECT_LT(xp.yMax(), bank.y + 0.5f);

    engine::Camera* camera = world().FindFirstObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    for (const engine::Vec3& p : PlayfieldPoints()) {
      const engine::Vec3 on = camera->WorldToScreenPoint(p);
      ASSERT_GT(on.z, 0) << "behind the camera";
      EXPECT_TRUE(screen.Contains(on.x, on.y)) << "(" << p.x << ", " << p.y << ", " << p.z << ") off screen at " << on.x << ", " << on.y;
      for (const Panel& panel : panels)
        EXPECT_FALSE(panel.rect.Contains(on.x, on.y))
            << "(" << p.x << ", " << p.y << ", " << p.z << ") under " << panel.name;
    }
    // Ground behind every corner of the screen: no sky, no void past the far plane.
    // The grass is laid in pieces round the building ("Ground left", ...): their box together.
    engine::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (auto* r : world().FindFirstObjectOfType<Hospital>()->sceneObject()->GetComponentsInChildren<engine::Renderer>())
      if (r->sceneObject()->name().starts_with("Ground")) {
        const engine::Bounds b = r->bounds();
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min(lo[i], b.min()[i]);
          hi[i] = std::max(hi[i], b.max()[i]);
        }
      }
    const engine::Bounds ground = engine::Bounds::FromMinMax(lo, hi);
    for (engine::Vec3 corner : {engine::Vec3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}) {
      const engine::Ray ray = camera->ViewportPointToRay(corner);
      ASSERT_LT(ray.direction.y, 0) << "a screen corner looks at the sky";
      const float distance = -ray.origin.y / ray.direction.y;
      const engine::Vec3 hit = ray.GetPoint(distance);
      EXPECT_LT(distance, camera->farClipPlane()) << "past the far plane";
      EXPECT_TRUE(hit.x > ground.min().x && hit.x < ground.max().x && hit.z > ground.min().z && hit.z < ground.max().z)
          << "off the ground at " << hit.x << ", " << hit.z;
    }
  }
};

TEST_F(LayoutTest, EveryScreenShowsThePlayfieldClearOfTheHud) {
  constexpr std::size_t kCount = std::size(kScreens);
  auto use = [](const ScreenCase& s) {
    engine::Screen::SetSize(s.width, s.height);
    if (s.safe.width > 0) engine::Screen::SetSafeArea(s.safe);
    engine::Screen::SetDpi(s.dpi);
  };
  for (const Stage& stage : kStages) {
    // Started on one screen, then resized through all the others.
    use(kScreens[stage.firstScreen]);
    engine::SettingsStore::Instance().ResetForTests();
    engine::SettingsStore::Instance().SetInt("levelHOSPITAL_SIZE", stage.hospitalSize);
    // Seven digits of money: the widest balance the bank panel is made for.
    PLGameplay::SettingsStoreExtension::SetLong("Bank", 9999999);
    engine::SettingsStore::Instance().SetInt("given_money", 1);
    Start();
    StepSeconds(1);
    for (std::size_t i = 0; i < kCount; ++i) {
      const ScreenCase& s = kScreens[(static_cast<std::size_t>(stage.firstScreen) + i) % kCount];
      use(s);
      Step(2);
      CheckScreen(s, std::string(stage.name) + ", " + s.name);
    }
  }
  engine::Screen::SetDpi(96);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

// Every pop-up with a panel, shown on every screen: the panel, once its opening has
// played, sits inside the safe area (a phone 390 dips wide held upright is the
// narrowest).
TEST_F(LayoutTest, EveryPopUpFitsEveryScreen) {
  Start();
  StepSeconds(1);
  // (The connection pop-up is built like the information one and closes itself while online.)
  for (const char* path : {"Prefabs/Popups/SettingsPopUp", "Prefabs/Popups/AwayPopUp", "Prefabs/Popups/PopUpInfo",
                           "Prefabs/Popups/PopUpTransition"}) {
    auto* popUp = PLCore::UI::PopUpBase::ShowPopup<PLCore::UI::PopUpBase>(path);
    ASSERT_NE(popUp, nullptr) << path;
    engine::SceneObject* panel = popUp->transform()->Find("Panel")->sceneObject();
    for (const ScreenCase& s : kScreens) {
      engine::Screen::SetSize(s.width, s.height);
      if (s.safe.width > 0) engine::Screen::SetSafeArea(s.safe);
      engine::Screen::SetDpi(s.dpi);
      StepSeconds(0.5f);
      const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
      const engine::Rect r = dynamic_cast<engine::RectTransform*>(panel->transform())->screenRect();
      EXPECT_TRUE(Inside(r, s.safe.width > 0 ? s.safe : screen)) << path << " on " << s.name << ": " << Describe(r);
    }
    world().DestroyImmediate(popUp->sceneObject());
  }
  engine::Screen::SetDpi(96);
}

// WCAG contrast of two opaque colours (sRGB components 0..1).
float Contrast(engine::Color a, engine::Color b) {
  auto luminance = [](engine::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(engine::Color top, engine::Color under) {
  return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
          top.b * top.a + under.b * (1 - top.a), 1};
}

TEST_F(LayoutTest, AGreyedOutButtonKeepsItsTextReadable) {
  Start();
  for (const char* name : {"Rooms Button", "Price Button", "Speed Button"}) {
    engine::SceneObject* button = Find(name);
    ASSERT_NE(button, nullptr) << name;
    engine::SceneObject* grey = button->transform()->Find("GreyedOut")->sceneObject();
    const engine::Color panel =
        Over(grey->GetComponent<engine::Image>()->color(), button->GetComponent<engine::Image>()->color());
    std::vector<engine::Text*> labels;
    button->GetComponentsInChildren<engine::Text>(labels, true);
    for (engine::Text* label : labels) {
      if (label->sceneObject()->parent() != button) continue;  // the first-time hint has its own panel
      // Drawn after the overlay, so the overlay darkens the panel and not the text.
      EXPECT_GT(label->sceneObject()->transform()->GetSiblingIndex(), grey->transform()->GetSiblingIndex())
          << label->sceneObject()->Path() << " is drawn under the greyed overlay";
      EXPECT_GE(Contrast(label->color(), panel), 4.5f) << label->sceneObject()->Path();
    }
  }
}

}  // namespace
}  // namespace game_content
