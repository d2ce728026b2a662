/*
 * Provides the common ground for the UI tests: a fixture with its world, canvas and input, and
 * free functions that build rects and compare them. The builders stack on each other, from a rect
 * with full anchor control to a box placed by its corner to an image on such a box. They return
 * raw pointers to objects that live in the scene. The fixture's screen size is global state, so it
 * is set before the canvas is made and put back afterwards.
 */
#pragma once
// A headless world with a screen-covering canvas (scale 1 at 1080x1920), an event
// system and scripted input, plus helpers that place rects in canvas pixels.
#include <gtest/gtest.h>

#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace ui_test {

// Creates the object without a parent, which makes its canvas a root canvas. The RectTransform is
// ensured before the Canvas is added.
inline engine::SceneObject* MakeCanvas(const char* name, engine::Vec2 reference = {1080, 1920}) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  engine::RectTransform::Ensure(*object);
  object->AddComponent<engine::Canvas>();
  object->AddComponent<engine::CanvasScaler>()->SetReferenceResolution(reference);
  return object;
}

inline engine::RectTransform* MakeRect(const char* name, engine::SceneObject* parent, engine::Vec2 anchorMin,
                                       engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 anchoredPosition,
                                       engine::Vec2 sizeDelta) {
  engine::SceneObject* object = engine::SceneObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Ensure(*object);
  // Anchors and pivot go in first, since the position and size that follow are measured against
  // them.
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(anchoredPosition);
  rt->SetSizeDelta(sizeDelta);
  return rt;
}

// A rect whose lower-left corner sits at (x, y) of a parent's lower-left corner.
inline engine::RectTransform* MakeBox(const char* name, engine::SceneObject* parent, float x, float y, float w,
                                      float h) {
  return MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
}

inline engine::Image* MakeImage(const char* name, engine::SceneObject* parent, float x, float y, float w, float h) {
  return MakeBox(name, parent, x, y, w, h)->sceneObject()->AddComponent<engine::Image>();
}

inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, const char* what) {
  // Absorbs float rounding in scaled or divided sizes, such as a height of 306.667.
  constexpr float kTolerance = 1e-3f;
  // These checks do not stop the test, so one call can report several wrong sides, each labelled
  // with the given text.
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

class UiScene : public ::testing::Test {
 protected:
  UiScene() {
    engine::Screen::SetSize(1080, 1920);
    canvas = MakeCanvas("Canvas");
    eventSystem = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }
  // The screen size is static and outlives the fixture, so a test that resized it would otherwise
  // affect those that run later.
  ~UiScene() override { engine::Screen::SetSize(1080, 1920); }

  // Must stay declared before input, whose initialiser uses it. Both are ready before the
  // constructor body creates any objects.
  testing_support::TestWorld world;
  engine::ScriptedInput& input = engine::ScriptedInput::Install(world.world());
  engine::SceneObject* canvas = nullptr;
  engine::EventSystem* eventSystem = nullptr;
};

}  // namespace ui_test
