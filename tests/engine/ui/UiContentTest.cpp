/*
 * Checks that a UI panel described in JSON loads, lays out, reacts to a tap, clones and dumps
 * correctly. A loader turns the text into a detached object tree, which a test attaches to the
 * canvas or copies with Instantiate. The panel's button refers to a counter on the panel by id, so
 * the counter's total shows which copy a click reached.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::RectTransform;
using engine::SceneObject;

// Receives the panel's authored click call. Each tap on the button adds 5, so the total gives both
// whether and how often the call arrived.
class Counter : public engine::Behaviour {
  ENGINE_OBJECT(Counter, engine::Behaviour)
 public:
  void Add(int32_t n) { total += n; }
  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Method("Add", &Counter::Add);
  }
  int32_t total = 0;
};
ENGINE_REGISTER(Counter, "Test.Counter")

// A panel anchored to the canvas's upper-right corner with a button and a label.
const char* kPanel = R"({
  "name": "Panel",
  "transform": {"type": "UI.RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                "anchoredPosition": [-20, -40], "sizeDelta": [400, 300]},
  "components": [{"type": "Test.Counter", "id": "counter"}],
  "children": [{
    "name": "Buy",
    "transform": {"type": "UI.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                  "anchoredPosition": [0, 10], "sizeDelta": [-20, 100]},
    "components": [
      {"type": "UI.Image", "fields": {"color": "#FF8000", "fillAmount": 0.5, "type": 1}},
      {"type": "UI.Button", "fields": {"onClick": {"calls": [
        {"target": {"ref": "counter"}, "method": "Add", "argument": "int", "intArgument": 5}]}}}],
    "children": [{
      "name": "Label",
      "transform": {"type": "UI.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "UI.Text", "fields": {"text": "Buy", "fontSize": 40, "alignment": 4,
                                                   "raycastTarget": false}}]}]
  }]
})";

class UiContentTest : public ui_test::UiScene {
 protected:
  // Each call parses the text anew and hands over a tree that the caller owns and that is not yet
  // under the canvas.
  std::unique_ptr<SceneObject> LoadTemplate() {
    engine::ObjectLoader loader("panel.json");
    return loader.LoadObject(nlohmann::json::parse(kPanel));
  }
};

TEST_F(UiContentTest, AuthoredPanelIsPlacedAndItsButtonCallsTheAuthoredMethod) {
  // The tree's ownership moves into AttachChild, and the raw pointer it returns is used from here
  // on.
  SceneObject* panel = canvas->AttachChild(LoadTemplate());
  SceneObject* buy = panel->Find("Buy");
  ASSERT_NE(buy, nullptr);
  ui_test::ExpectRect(panel->GetComponent<RectTransform>()->canvasRect(), {1080 - 20 - 400, 1920 - 40 - 300, 400, 300},
                      "panel");
  // The panel's lower-left corner is (660, 1580). The button spans its 400 width less 20, centred,
  // so it starts at 670, and it sits 10 above the bottom edge.
  ui_test::ExpectRect(buy->GetComponent<RectTransform>()->canvasRect(), {670, 1590, 380, 100}, "button");
  // The content gives enums as integers: type 1 loads as Filled, and alignment 4 as MiddleCenter.
  EXPECT_EQ(buy->GetComponent<engine::Image>()->type(), engine::Image::Type::Filled);
  EXPECT_EQ(panel->Find("Buy/Label")->GetComponent<engine::Text>()->alignment(), engine::TextAnchor::MiddleCenter);

  // The label stretches over the whole button, but it is authored with raycastTarget false, so it
  // does not take the tap.
  input.Tap(700, 1620);
  world.Step();
  EXPECT_EQ(panel->GetComponent<Counter>()->total, 5);
}

TEST_F(UiContentTest, CloneKeepsItsLayoutAndCallsItsOwnTarget) {
  std::unique_ptr<SceneObject> model = LoadTemplate();
  SceneObject* first = engine::Instantiate(model.get(), canvas);
  // A clone of a clone, so the stored target has to be redirected on the second copy too.
  SceneObject* second = engine::Instantiate(first, canvas);
  second->GetComponent<RectTransform>()->SetAnchoredPosition({-20, -400});
  ui_test::ExpectRect(first->GetComponent<RectTransform>()->canvasRect(), {660, 1580, 400, 300}, "first clone");
  ui_test::ExpectRect(second->GetComponent<RectTransform>()->canvasRect(), {660, 1220, 400, 300}, "second clone");

  // The second button covers y 1230 to 1330 and the first 1590 to 1690, so this tap can only hit
  // the second.
  input.Tap(700, 1260);
  world.Step();
  EXPECT_EQ(second->GetComponent<Counter>()->total, 5) << "the click list points into its own clone";
  EXPECT_EQ(first->GetComponent<Counter>()->total, 0);
}

TEST_F(UiContentTest, CloneOfAMovedElementKeepsWhereItWasMoved) {
  // The template is a temporary that dies at the end of this statement, so the clone must not
  // depend on it.
  SceneObject* first = engine::Instantiate(LoadTemplate().get(), canvas);
  // Moved through the plain transform right away, as a script might.
  first->transform()->SetLocalPosition({0, 0, 0});
  SceneObject* copy = engine::Instantiate(first, canvas);
  // The pivot is the upper-right corner and now sits at the canvas's centre, (540, 960). A copy
  // that used the authored anchored position would land at (660, 1580) instead.
  ui_test::ExpectRect(copy->GetComponent<RectTransform>()->canvasRect(), {540 - 400, 960 - 300, 400, 300}, "copy");
}

TEST_F(UiContentTest, DumpNamesTheRectTransformAndItsFields) {
  std::unique_ptr<SceneObject> model = LoadTemplate();
  // The model is dumped without having been attached to a canvas.
  nlohmann::json dumped = engine::DumpObject(*model);
  EXPECT_EQ(dumped["transform"]["type"], "UI.RectTransform");
  EXPECT_EQ(dumped["transform"]["anchoredPosition"], nlohmann::json::parse("[-20, -40]"));
}

}  // namespace
