// The screen stack over screen resources cloned under a root canvas: push, replace,
// replace down to a level and pop, with the canvas's child order, which screens are
// visible, and which are destroyed at the end of the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using UI::Screen;
using UI::ScreenManager;

// Removes the suffix that cloning adds, so "A(Clone)" becomes "A". The strict size comparison
// leaves a name that is nothing but the suffix unchanged instead of returning an empty string. The
// screen must not be null.
std::string ModelName(const Screen* screen) {
  std::string name = screen->sceneObject()->name();
  const std::string suffix = "(Clone)";
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

std::string Path(const char* name) { return std::string("Prefabs/Screens/") + name; }

// A world with a root canvas (reference 1080 x 1920 on a 540 x 960 screen) and the
// screen stack pointed at it.
struct StackScene {
  StackScene() {
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    engine::Screen::SetSize(540, 960);
    canvasObject = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*canvasObject);
    canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    // Fetched in the constructor body, when the world member already exists, and then given the
    // canvas, which pushes need: without one they return null and log an error.
    manager = ScreenManager::Instance();
    manager->SetRootCanvas(canvas);
  }
  ~StackScene() { engine::Resources::Clear(); }

  // Names of the screens on the stack, bottom first.
  std::vector<std::string> StackNames() const {
    std::vector<std::string> names;
    // A stack entry can refer to a screen that no longer exists; printing a marker avoids
    // dereferencing it and makes the comparison fail readably.
    for (const auto& screen : manager->GetScreenStack()) names.push_back(screen ? ModelName(screen.get()) : "<gone>");
    return names;
  }
  // Names of the canvas's live children in draw order, an asterisk after the active ones.
  std::vector<std::string> CanvasChildren() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < canvasObject->childCount(); ++i) {
      engine::SceneObject* child = canvasObject->child(i);
      // A popped or replaced screen still counts as alive until the frame ends, so it is listed
      // right after the operation and missing after the next Step.
      if (!child->IsAlive()) continue;
      const Screen* screen = child->GetComponent<Screen>();
      // Children without a Screen component are listed under their full name, so a stray object
      // shows up in the comparison too.
      names.push_back((screen ? ModelName(screen) : child->name()) + (child->activeSelf() ? "*" : ""));
    }
    return names;
  }

  testing_support::TestWorld world;
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  ScreenManager* manager = nullptr;
};

// Each test gets its own StackScene through inheritance, hence a new world and an empty stack, and
// can use the scene's members directly.
class ScreenStackTest : public ::testing::Test, protected StackScene {};

TEST_F(ScreenStackTest, PushCoversThePreviousScreenAndPopDestroysTheTopAtTheEndOfTheFrame) {
  EXPECT_EQ(manager->GetCurrentScreen(), nullptr);
  Screen* a = manager->PushScreen(Path("A"));
  Screen* b = manager->PushScreen(Path("B"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, manager->GetScreenModel(Path("A")));  // a clone, not the template
  EXPECT_EQ(a->GetScreenID(), ScreenID::START_SCREEN);
  EXPECT_EQ(a->sceneObject()->parent(), canvasObject);
  EXPECT_EQ(manager->GetScreenStackCount(), 2);
  EXPECT_EQ(manager->GetCurrentScreen(), b);
  // The covered screen stays a child of the canvas and is only deactivated.
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"A", "B*"}));

  // Taken before the pop, because a raw pointer cannot tell whether its object still exists. After
  // the Step below, b dangles and only this reference may be asked.
  engine::Ref<Screen> popped(b);
  manager->PopScreen();
  EXPECT_EQ(manager->GetScreenStackCount(), 1);
  EXPECT_EQ(manager->GetCurrentScreen(), a);
  EXPECT_TRUE(a->sceneObject()->activeSelf());
  EXPECT_TRUE(popped);  // still there until the frame ends
  world.Step();
  EXPECT_FALSE(popped);
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"A*"}));
}

TEST_F(ScreenStackTest, CoveredScreenKeepsItsStateWhileHidden) {
  Screen* a = manager->PushScreen(Path("A"));
  // Marks the clone itself. If covering A destroyed it and the pop cloned it afresh, the child
  // would have the template's name again.
  a->sceneObject()->child(0)->SetName("Changed while visible");
  manager->PushScreen(Path("B"));
  world.Step(3);
  manager->PopScreen();
  world.Step();
  EXPECT_EQ(manager->GetCurrentScreen(), a);
  EXPECT_EQ(a->sceneObject()->child(0)->name(), "Changed while visible");
}

// One row of the table. The initial screens are pushed in order and a frame passes; then the
// operation runs, and the canvas is compared both before and after the next frame ends, because
// removal from the stack is immediate while destruction is not.
struct StackCase {
  const char* label;
  std::vector<const char*> initial;
  std::function<void(ScreenManager&)> operation;
  std::vector<std::string> stack;            // bottom first, after the operation
  std::vector<std::string> canvasNow;         // draw order right after the operation, '*' = active
  std::vector<std::string> canvasAfterFrame;  // draw order once the frame has ended
  std::vector<std::string> destroyed;         // initial screens gone at the end of the frame
};

// Stack order and draw order are separate things. Pushing D behind A makes D the top of the stack
// and the active screen, yet puts it before A among the canvas children. A level is the number of
// screens kept from the bottom: level 1 on A, B, C keeps A and destroys B and C, level 5 on two
// screens destroys nothing, and -1 keeps none.
TEST(ScreenStack, OperationTable) {
  // The operations capture this string by reference, so it has to outlive the table.
  const std::string d = Path("D");
  const StackCase cases[] = {
      {"push on empty", {}, [&](ScreenManager& m) { m.PushScreen(d); }, {"D"}, {"D*"}, {"D*"}, {}},
      {"push covers", {"A"}, [&](ScreenManager& m) { m.PushScreen(d); }, {"A", "D"}, {"A", "D*"}, {"A", "D*"}, {}},
      {"push behind", {"A"}, [&](ScreenManager& m) { m.PushScreen(d, true); }, {"A", "D"}, {"D*", "A"},
       {"D*", "A"}, {}},
      {"push behind on empty", {}, [&](ScreenManager& m) { m.PushScreen(d, true); }, {"D"}, {"D*"}, {"D*"}, {}},
      {"replace top", {"A", "B"}, [&](ScreenManager& m) { m.ReplaceScreen(d); }, {"A", "D"}, {"A", "B", "D*"},
       {"A", "D*"}, {"B"}},
      {"replace behind", {"A"}, [&](ScreenManager& m) { m.ReplaceScreen(d, true); }, {"D"}, {"D*", "A"}, {"D*"},
       {"A"}},
      {"replace behind takes the top's index", {"A", "B"}, [&](ScreenManager& m) { m.ReplaceScreen(d, true); },
       {"A", "D"}, {"A", "D*", "B"}, {"A", "D*"}, {"B"}},
      {"replace on empty pushes", {}, [&](ScreenManager& m) { m.ReplaceScreen(d); }, {"D"}, {"D*"}, {"D*"}, {}},
      {"replace at level 1", {"A", "B", "C"}, [&](ScreenManager& m) { m.ReplaceScreenAtStackLevel(d, 1); },
       {"A", "D"}, {"A", "B", "C", "D*"}, {"A", "D*"}, {"B", "C"}},
      {"replace all", {"A", "B"}, [&](ScreenManager& m) { m.ReplaceAllScreens(d); }, {"D"}, {"A", "B", "D*"},
       {"D*"}, {"A", "B"}},
      {"replace at a level above the stack pushes", {"A", "B"},
       [&](ScreenManager& m) { m.ReplaceScreenAtStackLevel(d, 5); }, {"A", "B", "D"}, {"A", "B", "D*"},
       {"A", "B", "D*"}, {}},
      {"replace at a negative level replaces all", {"A", "B"},
       [&](ScreenManager& m) { m.ReplaceScreenAtStackLevel(d, -1); }, {"D"}, {"A", "B", "D*"}, {"D*"}, {"A", "B"}},
      {"pop uncovers", {"A", "B", "C"}, [](ScreenManager& m) { m.PopScreen(); }, {"A", "B"}, {"A", "B*", "C"},
       {"A", "B*"}, {"C"}},
      {"pop keeps the only screen", {"A"}, [](ScreenManager& m) { m.PopScreen(); }, {"A"}, {"A*"}, {"A*"}, {}},
      {"pop on empty", {}, [](ScreenManager& m) { m.PopScreen(); }, {}, {}, {}, {}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new scene for each row keeps the screens of one operation out of the next.
    StackScene scene;
    engine::LogCapture log;
    std::vector<engine::Ref<Screen>> initial;
    // Adds one reference per initial name, in the same order, so index i below means the same
    // screen in both lists.
    for (const char* name : c.initial) initial.emplace_back(scene.manager->PushScreen(Path(name)));
    // Ends the frame of the setup pushes, so the checks after the operation see its effects alone.
    scene.world.Step();
    c.operation(*scene.manager);
    EXPECT_EQ(scene.StackNames(), c.stack);
    EXPECT_EQ(scene.CanvasChildren(), c.canvasNow);
    scene.world.Step();
    EXPECT_EQ(scene.CanvasChildren(), c.canvasAfterFrame);
    std::vector<std::string> destroyed;
    // A reference turns false once its screen is destroyed. Names are collected in push order, so
    // the expected lists must be in that order too.
    for (std::size_t i = 0; i < initial.size(); ++i)
      if (!initial[i]) destroyed.push_back(c.initial[i]);
    EXPECT_EQ(destroyed, c.destroyed);
    // The capture was opened before the setup, so this covers the initial pushes as well. Popping
    // an empty stack or the only screen must therefore be silent, not an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
  }
}

TEST_F(ScreenStackTest, ReplaceAtLevelDeactivatesThePreviousTopAndLeavesCoveredScreensHidden) {
  Screen* a = manager->PushScreen(Path("A"));
  manager->PushScreen(Path("B"));
  Screen* c = manager->PushScreen(Path("C"));
  // Uses the overload that takes a template instead of a path. Level 1 keeps A and replaces both B
  // and C.
  Screen* d = manager->ReplaceScreenAtStackLevel(manager->GetScreenModel(Path("D")), 1);
  // No frame has ended since the replace, so c can still be read although it is about to be
  // destroyed.
  EXPECT_FALSE(c->sceneObject()->activeSelf());
  EXPECT_FALSE(a->sceneObject()->activeSelf());
  EXPECT_TRUE(d->sceneObject()->activeSelf());
  EXPECT_EQ(manager->GetCurrentScreen(), d);
}

// The attempts share one scene on purpose: each must leave the stack, the canvas and the world as
// it found them, or the following ones fail as well.
TEST_F(ScreenStackTest, BadPathsAndMissingCanvasChangeNothing) {
  manager->PushScreen(Path("A"));
  const std::vector<std::string> before = CanvasChildren();
  struct Attempt {
    const char* label;
    std::function<Screen*()> run;
    const char* message;
  };
  const Attempt attempts[] = {
      {"missing path", [&] { return manager->PushScreen(Path("Missing")); }, "Prefabs/Screens/Missing"},
      {"resource without a screen", [&] { return manager->ReplaceScreen(Path("NotAScreen")); }, "holds no screen"},
      {"replace all with missing path", [&] { return manager->ReplaceAllScreens(Path("Missing")); },
       "Prefabs/Screens/Missing"},
      {"level with missing path",
       [&] {
         // The lambda supplies the null result itself, so this row is decided by the message,
         // stack and canvas checks.
         manager->ReplaceScreenAtStackLevel(Path("Missing"), 0);
         return static_cast<Screen*>(nullptr);
       },
       "Prefabs/Screens/Missing"},
      {"null template", [&] { return manager->PushScreen(static_cast<const Screen*>(nullptr)); }, "no screen"},
      {"no root canvas",
       [&] {
         manager->SetRootCanvas(nullptr);
         Screen* s = manager->PushScreen(Path("B"));
         // Restored before returning, so the rows and checks that follow run with a canvas again.
         manager->SetRootCanvas(canvas);
         return s;
       },
       "no root canvas"},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.label);
    engine::LogCapture log;
    EXPECT_EQ(attempt.run(), nullptr);
    EXPECT_TRUE(log.Contains(attempt.message)) << log.Dump();
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(manager->GetScreenStackCount(), 1);
    // Lets pending destruction finish, so the comparison below shows the lasting state.
    world.Step();
    EXPECT_EQ(CanvasChildren(), before);
    // Counts screens in the whole world, which also catches a clone that was created but never
    // attached to the canvas.
    EXPECT_EQ(world->FindObjectsOfType<Screen>().size(), 1u);
  }
}

// Neither handler is given the manager, so the pop has to reach it through the singleton. The two
// handlers are tried on separate screens, since each call removes the one it was made on.
TEST_F(ScreenStackTest, BackControlPopsThroughTheSingleton) {
  manager->PushScreen(Path("A"));
  Screen* b = manager->PushScreen(Path("B"));
  b->OnBackPressed();
  // Checked without a Step: the stack shrinks during the call, and only the object's destruction
  // waits for the end of the frame.
  EXPECT_EQ(manager->GetScreenStackCount(), 1);
  Screen* c = manager->PushScreen(Path("C"));
  c->OnBlackClicked();
  world.Step();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"A"});
}

TEST_F(ScreenStackTest, SingletonLivesOnAnObjectNamedAfterItsType) {
  EXPECT_EQ(manager->sceneObject()->name(), "UI.ScreenManager");
  EXPECT_EQ(ScreenManager::Instance(), manager);
  // Looking up the instance repeatedly must not create a second manager.
  EXPECT_EQ(world->FindObjectsOfType<ScreenManager>().size(), 1u);
}

TEST_F(ScreenStackTest, CanvasQueriesReadTheScalerAndTheCanvasRect) {
  world.Step();
  EXPECT_EQ(manager->GetCanvas(), canvas);
  EXPECT_EQ(manager->GetCanvasRefResolution(), (engine::Vec2{1080, 1920}));
  // A 540 x 960 screen at half the reference: the canvas spans the reference size.
  const engine::Vec2 size = manager->GetCanvasResolution();
  EXPECT_NEAR(size.x, 1080, 1e-3f);
  EXPECT_NEAR(size.y, 1920, 1e-3f);

  // Without a canvas both queries return a zero vector instead of reading through the null
  // pointer.
  manager->SetRootCanvas(nullptr);
  EXPECT_EQ(manager->GetCanvasRefResolution(), (engine::Vec2{}));
  EXPECT_EQ(manager->GetCanvasResolution(), (engine::Vec2{}));
}

}  // namespace
