/*
 * Drives a small UI scene with simulated pointer input and checks what gets hit, which handlers
 * are called and what ends up selected. Hit tests ask the event system directly through a raycast;
 * the others queue input and then step the world, because queued input is acted on during a step.
 * Recorders on different objects write to one shared journal, which shows the order of deliveries
 * across objects, and each also keeps its own copies of the event data. The fixture empties that
 * journal before a test starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::Button;
using engine::Graphic;
using engine::Image;
using engine::PointerEventData;
using engine::SceneObject;
using engine::Vec2;
using engine::When;
using ui_test::MakeImage;

// What reached which object, in order: "down A", "up A", "click A".
std::vector<std::string> g_journal;

// Values copied out of the event data, which the handlers only borrow by reference. hitObject is
// null when the pointer was over nothing.
struct Received {
  int32_t pointerId;
  Vec2 position;
  Vec2 pressPosition;
  SceneObject* hitObject;
};

// Handles down, up and click on one object, so a missing or extra delivery shows up in the journal
// as well as a wrong order.
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
  ENGINE_OBJECT(PointerRecorder, engine::Behaviour)
 public:
  void OnPointerDown(PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(PointerEventData& d) override { Note("click", d); }
  std::vector<Received> received;

 private:
  // Adds to both lists at once, so received[1] is the second event this object got, of whichever
  // kind. The name is read at delivery, not when the recorder is added.
  void Note(const char* what, const PointerEventData& d) {
    g_journal.push_back(std::string(what) + " " + name());
    received.push_back({d.pointerId, d.position, d.pressPosition, d.hitObject});
  }
};
ENGINE_REGISTER(PointerRecorder, "Test.PointerRecorder")

// Notes, after all updates, what the event system has selected when the primary
// pointer went down this frame (as a click-sound behaviour would).
class SelectionProbe : public engine::Behaviour {
  ENGINE_OBJECT(SelectionProbe, engine::Behaviour)
 public:
  // Frames without a press add nothing, so seen holds one entry per press frame. It needs an
  // enabled event system, as current() is null once that is disabled.
  void LateUpdate() override {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    SceneObject* s = engine::EventSystem::current()->currentSelectedGameObject();
    seen.push_back(s ? s->name() : "none");
  }
  std::vector<std::string> seen;
};
ENGINE_REGISTER(SelectionProbe, "Test.SelectionProbe")

class EventSystemTest : public ui_test::UiScene {
 protected:
  // The journal is a global and outlives the fixture. GoogleTest builds a new fixture for each
  // test, so clearing it here keeps entries of an earlier test out.
  EventSystemTest() { g_journal.clear(); }

  // Takes screen pixels. They match canvas pixels until a test changes the screen size.
  Graphic* HitAt(float x, float y) { return eventSystem->Raycast({x, y}); }
  // A miss becomes "none", so expectations compare readable names and need no null check. The
  // fallback is static because a reference to it is returned.
  static const std::string& NameOf(Graphic* g) {
    static const std::string none = "none";
    return g ? g->sceneObject()->name() : none;
  }

  PointerRecorder* Recorded(Image* image) { return image->sceneObject()->AddComponent<PointerRecorder>(); }

  // The listener keeps the raw counter pointer, so the counter must outlive every click on the
  // button. Several buttons may share one counter.
  Button* MakeButton(const char* name, float x, float y, float w, float h, int* clicks) {
    Image* image = MakeImage(name, canvas, x, y, w, h);
    Button* button = image->sceneObject()->AddComponent<Button>();
    button->onClick().AddListener([clicks] { ++*clicks; });
    return button;
  }
};

// ---- hit-testing order -----------------------------------------------------------------

TEST_F(EventSystemTest, LaterSiblingIsHitBeforeEarlierOne) {
  // A covers 100 to 500 and B 300 to 700 on both axes: 350 lies in both, 150 in A alone, 650 in B
  // alone and 800 in neither.
  Image* a = MakeImage("A", canvas, 100, 100, 400, 400);
  MakeImage("B", canvas, 300, 300, 400, 400);
  EXPECT_EQ(NameOf(HitAt(350, 350)), "B");
  EXPECT_EQ(NameOf(HitAt(150, 150)), "A");
  EXPECT_EQ(NameOf(HitAt(650, 650)), "B");
  EXPECT_EQ(NameOf(HitAt(800, 800)), "none");

  // Index 5 is beyond the two images, so A is expected to end up last rather than the call being
  // refused.
  a->sceneObject()->SetSiblingIndex(5);
  EXPECT_EQ(NameOf(HitAt(350, 350)), "A") << "drawn last after moving to the end";
}

TEST_F(EventSystemTest, ChildIsHitBeforeItsParent) {
  Image* parent = MakeImage("Parent", canvas, 0, 0, 1000, 1000);
  Image* child = MakeImage("Child", parent->sceneObject(), 100, 100, 200, 200);
  MakeImage("Grandchild", child->sceneObject(), 0, 0, 50, 50);
  // Positions are relative to the parent, so Grandchild spans 100 to 150 on the canvas. The point
  // 150 is exactly its far edge, which does not count as inside, so Child is hit.
  EXPECT_EQ(NameOf(HitAt(150, 150)), "Child");
  EXPECT_EQ(NameOf(HitAt(110, 110)), "Grandchild");
  EXPECT_EQ(NameOf(HitAt(500, 500)), "Parent");

  std::vector<Graphic*> all;
  eventSystem->RaycastAll({110, 110}, all);
  // Stops the test here if the list is shorter, since the lines below index into it. Hits are
  // listed from front to back.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(NameOf(all[0]), "Grandchild");
  EXPECT_EQ(NameOf(all[2]), "Parent");
}

// Each rect's graphic and canvas are kept between raycasts: every change of the
// object's components must show in the next one.
TEST_F(EventSystemTest, RaycastsFollowGraphicsAndCanvasesAddedAndRemoved) {
  MakeImage("Behind", canvas, 0, 0, 1000, 1000);
  SceneObject* front = ui_test::MakeBox("Front", canvas, 0, 0, 500, 500)->sceneObject();
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind") << "no graphic yet";
  Image* image = front->AddComponent<Image>();
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Front") << "image added";
  // Takes effect within the call, with no step before the next raycast. The deferred Destroy
  // further down goes the other way, through the end of a frame, and both must drop the kept
  // graphic.
  world->DestroyImmediate(image);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind") << "image destroyed at once";
  image = front->AddComponent<Image>();
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Front") << "image added again";
  world->Destroy(image);
  world.Step();
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind") << "image destroyed at the frame's end";
  front->AddComponent<Image>();
  // Front has its image again here, so only the disabled canvas can be what hides it.
  auto* nested = front->AddComponent<engine::Canvas>();
  nested->SetEnabled(false);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind") << "a disabled canvas hides its object";
  world->DestroyImmediate(nested);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Front") << "canvas destroyed";
}

TEST_F(EventSystemTest, IgnoredGraphicsLetTheOneBehindBeHit) {
  MakeImage("Behind", canvas, 0, 0, 1000, 1000);
  Image* front = MakeImage("Front", canvas, 0, 0, 500, 500);

  struct Case {
    const char* name;
    void (*ignore)(Image&);
    void (*restore)(Image&);
  };
  // Each entry undoes its own change, so the next one starts with Front hittable again.
  const Case cases[] = {
      {"inactive object", [](Image& i) { i.sceneObject()->SetActive(false); },
       [](Image& i) { i.sceneObject()->SetActive(true); }},
      {"disabled image", [](Image& i) { i.SetEnabled(false); }, [](Image& i) { i.SetEnabled(true); }},
      {"not a raycast target", [](Image& i) { i.SetRaycastTarget(false); },
       [](Image& i) { i.SetRaycastTarget(true); }},
  };
  for (const Case& c : cases) {
    // Also proves that the previous case's restore worked; without this a leftover change could
    // make the next case pass for the wrong reason.
    ASSERT_EQ(NameOf(HitAt(100, 100)), "Front") << c.name;
    c.ignore(*front);
    EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind") << c.name;
    c.restore(*front);
  }
  // A transparent graphic still catches the pointer.
  front->SetColor(engine::Color::Clear());
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Front");
}

TEST_F(EventSystemTest, InactiveParentHidesItsWholeSubtree) {
  MakeImage("Behind", canvas, 0, 0, 1000, 1000);
  SceneObject* group = ui_test::MakeBox("Group", canvas, 0, 0, 1000, 1000)->sceneObject();
  MakeImage("Inside", group, 0, 0, 500, 500);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Inside");
  // Only the group is switched off. Inside keeps its own active flag, so the raycast has to take
  // the ancestors into account.
  group->SetActive(false);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind");
}

TEST_F(EventSystemTest, DisabledNestedCanvasHidesItsSubtree) {
  MakeImage("Behind", canvas, 0, 0, 1000, 1000);
  SceneObject* layer = ui_test::MakeBox("Layer", canvas, 0, 0, 1000, 1000)->sceneObject();
  auto* nested = layer->AddComponent<engine::Canvas>();
  MakeImage("OnLayer", layer, 0, 0, 500, 500);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "OnLayer");
  // The canvas component alone is disabled; the Layer object and the image on it stay active.
  nested->SetEnabled(false);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "Behind");
}

TEST_F(EventSystemTest, RootCanvasesAreHitBySortingOrderThenHierarchyOrder) {
  MakeImage("OnFirst", canvas, 0, 0, 500, 500);
  SceneObject* second = ui_test::MakeCanvas("Second");
  MakeImage("OnSecond", second, 0, 0, 500, 500);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "OnSecond") << "equal order: the later canvas is on top";

  // Order 2 outranks the second canvas, which was on top merely by coming later.
  canvas->GetComponent<engine::Canvas>()->SetSortingOrder(2);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "OnFirst");

  canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(NameOf(HitAt(100, 100)), "OnSecond") << "a disabled canvas is not hit";
}

TEST_F(EventSystemTest, HitsFollowTheScaledScreen) {
  // Half the canvas size each way, so the scale is 0.5 and the box at 100 to 300 covers screen
  // pixels 50 to 150: 60 is inside, 160 outside.
  engine::Screen::SetSize(540, 960);
  MakeImage("Box", canvas, 100, 100, 200, 200);
  EXPECT_EQ(NameOf(HitAt(60, 60)), "Box");
  EXPECT_EQ(NameOf(HitAt(160, 160)), "none") << "canvas pixel 320 is screen pixel 160";
}

// A raycast keeps each rect's screen matrix along its walk; it must hit exactly what
// testing every graphic on its own (its whole chain of matrices worked out again)
// hits, on edges and corners too. Random trees of turned, scaled and stretched rects,
// a plain object among them and a nested canvas; points at random and on corners.
TEST_F(EventSystemTest, RaycastsAgreeWithEachGraphicTestedOnItsOwn) {
  // The fixed seed makes a failure repeatable with the same standard library; the uniform
  // distribution may give other values with a different one.
  std::mt19937 random(7);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<SceneObject*> nodes{canvas};
  for (int i = 0; i < 40; ++i) {
    // Picks from the objects made so far, the canvas included, so the tree grows both wide and
    // deep, and later rects may hang below the plain object.
    SceneObject* parent = nodes[random() % nodes.size()];
    if (i == 5) {
      nodes.push_back(SceneObject::Create("Plain", parent));
      continue;
    }
    // The anchor ranges overlap, so minimum can exceed maximum: 0.6 and 0.4 across a parent 1000
    // wide give -200 before the size delta is added. Empty and inverted rects are thus part of the
    // test.
    engine::RectTransform* rt = ui_test::MakeRect(
        "R", parent, {uniform(0, 0.6f), uniform(0, 0.6f)}, {uniform(0.4f, 1), uniform(0.4f, 1)},
        {uniform(0, 1), uniform(0, 1)}, {uniform(-200, 200), uniform(-200, 200)}, {uniform(-50, 300), uniform(-50, 300)});
    if (random() % 3 == 0) rt->SetLocalRotation(engine::Quat::Euler(0, 0, uniform(-60, 60)));
    if (random() % 4 == 0) rt->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
    if (i == 9) rt->sceneObject()->AddComponent<engine::Canvas>();
    nodes.push_back(rt->sceneObject());
    // About one rect in five stays without a graphic, so the walk must still pass through it to
    // reach its children.
    if (random() % 5 != 0) rt->sceneObject()->AddComponent<Image>();
  }
  // Later in the hierarchy's depth-first order is drawn on top.
  std::vector<Graphic*> ordered;
  // A std::function because the lambda calls itself by name. An object is listed before its
  // children, which matches a parent being drawn beneath them.
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (auto* g = o->GetComponent<Graphic>()) ordered.push_back(g);
    for (const auto& child : o->children()) visit(child.get());
  };
  visit(canvas);
  // Runs a frame before the corner points are read, so they come from the tree as laid out.
  world.Step();

  std::vector<Vec2> points;
  for (int i = 0; i < 300; ++i) points.push_back({uniform(-100, 1200), uniform(-100, 2000)});
  // Corners are where a tiny rounding difference between kept and recomputed matrices would change
  // the answer.
  for (Graphic* g : ordered)
    for (const engine::Vec3& c : g->rectTransform()->GetScreenCorners()) points.push_back({c.x, c.y});
  for (Vec2 p : points) {
    std::vector<Graphic*> expected;
    // Backwards through the drawing order, so the topmost graphic comes first, as RaycastAll must
    // report it.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
      if ((*it)->rectTransform()->ContainsScreenPoint(p)) expected.push_back(*it);
    EXPECT_EQ(eventSystem->Raycast(p), expected.empty() ? nullptr : expected.front()) << p.x << ", " << p.y;
    std::vector<Graphic*> all;
    eventSystem->RaycastAll(p, all);
    EXPECT_EQ(all, expected) << p.x << ", " << p.y;
  }
}

// ---- pointer handlers and clicks ---------------------------------------------------------

TEST_F(EventSystemTest, PressAndReleaseOnTheSameElementClicks) {
  PointerRecorder* a = Recorded(MakeImage("A", canvas, 0, 0, 500, 500));
  input.Press(100, 120);
  world.Step();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"down A"}));
  // Moving while held inside A adds nothing to the journal, and the later release still counts as
  // a click.
  input.Move(400, 400);
  world.Step();
  input.Release(300, 310);
  world.Step();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"down A", "up A", "click A"}));

  ASSERT_EQ(a->received.size(), 3u);
  EXPECT_EQ(a->received[0].position, (Vec2{100, 120}));
  EXPECT_EQ(a->received[0].hitObject, a->sceneObject());
  // The up event carries the release point as its position, while pressPosition still holds where
  // the press began.
  EXPECT_EQ(a->received[1].position, (Vec2{300, 310}));
  EXPECT_EQ(a->received[1].pressPosition, (Vec2{100, 120}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClicks) {
  Recorded(MakeImage("A", canvas, 0, 0, 500, 500));
  input.Tap(10, 10);
  world.Step();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"down A", "up A", "click A"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherElementDoesNotClick) {
  Recorded(MakeImage("A", canvas, 0, 0, 500, 500));
  Recorded(MakeImage("B", canvas, 600, 0, 400, 500));
  input.Press(100, 100);
  world.Step();
  // The point lies in B, which spans 600 to 1000, yet B gets neither the up nor a click.
  input.Release(700, 100);
  world.Step();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"down A", "up A"})) << "the up goes to the pressed element";
}

TEST_F(EventSystemTest, ReleaseOverNothingStillReachesThePressedElement) {
  PointerRecorder* a = Recorded(MakeImage("A", canvas, 0, 0, 500, 500));
  input.Press(100, 100);
  world.Step();
  input.Release(900, 1500);
  world.Step();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"down A", "up A"}));
  EXPECT_EQ(a->received[1].hitObject, nullptr);
}

TEST_F(EventSystemTest, PressOnALabelReachesTheButtonAbove) {
  int clicks = 0;
  Button* button = MakeButton("Button", 0, 0, 500, 200, &clicks);
  SceneObject* label = ui_test::MakeBox("Label", button->sceneObject(), 0, 0, 500, 200)->sceneObject();
  // The label covers the whole button and is drawn over it, so it is what gets hit. It has no
  // press handler, so the press goes up to the button, which is also what becomes selected.
  label->AddComponent<engine::Text>()->SetText("Buy");
  input.Tap(50, 50);
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(eventSystem->currentSelectedGameObject(), button->sceneObject());
}

TEST_F(EventSystemTest, NonInteractableButtonSwallowsThePressWithoutClicking) {
  int behindClicks = 0, frontClicks = 0;
  MakeButton("Behind", 0, 0, 1000, 1000, &behindClicks);
  Button* front = MakeButton("Front", 0, 0, 500, 500, &frontClicks);
  front->SetInteractable(false);
  input.Tap(100, 100);
  world.Step();
  EXPECT_EQ(frontClicks, 0);
  EXPECT_EQ(behindClicks, 0) << "the press does not pass through";
  EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);

  // The same tap now clicks, which shows that the flag alone held the first one back.
  front->SetInteractable(true);
  input.Tap(100, 100);
  world.Step();
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, DisabledButtonComponentDoesNotClick) {
  int clicks = 0;
  Button* button = MakeButton("Button", 0, 0, 500, 500, &clicks);
  // The image stays enabled and is still hit; just the button component is off.
  button->SetEnabled(false);
  input.Tap(100, 100);
  world.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
  int left = 0, right = 0;
  MakeButton("Left", 0, 0, 500, 500, &left);
  MakeButton("Right", 580, 0, 500, 500, &right);
  // The last argument is the pointer id. Both presses arrive in one step, so each finger needs its
  // own record of what it pressed.
  input.Press(100, 100, When::Now(), 0).Press(700, 100, When::Now(), 1);
  world.Step();
  input.Release(100, 100, When::Now(), 0);
  input.Release(700, 100, When::Now(), 1);
  world.Step();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

TEST_F(EventSystemTest, SecondFingerReleasingElsewhereDoesNotStealTheClick) {
  int clicks = 0;
  MakeButton("Button", 0, 0, 500, 500, &clicks);
  input.Press(100, 100, When::Now(), 0).Press(900, 900, When::Now(), 1);
  world.Step();
  // Finger 1 pressed empty space, so its release must leave finger 0's press on the button
  // pending.
  input.Release(900, 900, When::Now(), 1);
  world.Step();
  EXPECT_EQ(clicks, 0);
  input.Release(100, 100, When::Now(), 0);
  world.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressedElementDestroyedBeforeReleaseGetsNothing) {
  Image* a = MakeImage("A", canvas, 0, 0, 500, 500);
  Recorded(a);
  input.Press(100, 100);
  world.Step();
  world->Destroy(a->sceneObject());
  // The step completes the deferred destruction before the release arrives. The recorder goes with
  // its object, so the result is read from the global journal.
  world.Step();
  input.Release(100, 100);
  world.Step();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"down A"}));
}

TEST_F(EventSystemTest, WithoutAnEventSystemNothingIsDelivered) {
  Recorded(MakeImage("A", canvas, 0, 0, 500, 500));
  eventSystem->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  input.Tap(100, 100);
  world.Step();
  EXPECT_TRUE(g_journal.empty());
}

// ---- selection -------------------------------------------------------------------------

TEST_F(EventSystemTest, SelectionIsKnownAfterUpdatesOfThePressFrame) {
  int clicks = 0;
  Button* button = MakeButton("Buy", 0, 0, 500, 500, &clicks);
  Button* off = MakeButton("Off", 0, 600, 500, 500, &clicks);
  off->SetInteractable(false);
  MakeImage("Panel", canvas, 600, 0, 400, 400);
  auto* probe = engine::SceneObject::Create("Probe")->AddComponent<SelectionProbe>();

  // Press and release fall on different frames, so frame 2 has no press and the probe must skip
  // it.
  input.Press(100, 100, When::AtFrame(1)).Release(100, 100, When::AtFrame(2));
  input.Tap(700, 100, When::AtFrame(3));  // a plain image
  input.Tap(100, 100, When::AtFrame(4));
  input.Tap(100, 700, When::AtFrame(5));  // not interactable
  world.Step(5);
  // Frame 1 selects Buy, frame 3 clears it through the panel, frame 4 selects Buy again and frame
  // 5 clears it through the button that is off.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"Buy", "none", "Buy", "none"}));

  // Frame 5 left nothing selected, so Buy has to be selected again before it can give that up.
  input.Tap(100, 100);
  world.Step();
  ASSERT_EQ(eventSystem->currentSelectedGameObject(), button->sceneObject());
  button->SetInteractable(false);
  EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr) << "turning it off gives up the selection";
}

TEST_F(EventSystemTest, ButtonTintFollowsItsState) {
  int clicks = 0;
  Button* button = MakeButton("Button", 0, 0, 500, 500, &clicks);
  Image* image = button->sceneObject()->GetComponent<Image>();
  const engine::ColorBlock& colors = button->colors();
  EXPECT_EQ(image->tint(), colors.normalColor);

  input.Press(100, 100);
  world.Step();
  EXPECT_EQ(button->currentState(), engine::Selectable::State::Pressed);
  EXPECT_EQ(image->tint(), colors.pressedColor);

  input.Release(100, 100);
  world.Step();
  // The released button is still the selected object, so it shows the selected colour and not the
  // normal one.
  EXPECT_EQ(image->tint(), colors.selectedColor);

  // No step follows: the tint must change within the call, and disabled wins over selected.
  button->SetInteractable(false);
  EXPECT_EQ(image->tint(), colors.disabledColor);
  EXPECT_EQ(image->color(), engine::Color::White()) << "the authored colour is untouched";
}

TEST_F(EventSystemTest, PointerOverUiIsReported) {
  MakeImage("A", canvas, 0, 0, 500, 500);
  input.Move(100, 100);
  world.Step();
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
  input.Move(800, 800);
  world.Step();
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
  // Pointer 3 was never pressed, so it has no position that could be over anything.
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(3)) << "a finger that is not down is over nothing";
}

}  // namespace
