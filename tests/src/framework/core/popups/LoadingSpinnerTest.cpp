// The loading spinner's request count and what it shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "src/framework/core/popups/LoadingSpinnerWidget.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLCore::UI::LoadingSpinnerWidget;

// Loads a spinner prefab into a fresh world and keeps pointers to its parts. The world owns those
// objects, so the pointers are good only while this struct lives.
struct SpinnerScene {
  explicit SpinnerScene(const char* prefab) {
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    root = engine::Instantiate(engine::Resources::Load(std::string("Prefabs/Widgets/") + prefab));
    spinnerObject = root->Find("Spinner");
    blocker = root->Find("Blocker");
    spinner = spinnerObject->GetComponent<LoadingSpinnerWidget>();
  }
  // Runs before the members are destroyed, so the loaded resources are dropped while the world
  // still exists.
  ~SpinnerScene() { engine::Resources::Clear(); }
  bool Shown() const { return spinnerObject->activeSelf() && blocker->activeSelf(); }
  // Not the opposite of Shown: if just one of the two objects is active, both return false, so a
  // spinner without its blocker fails either check.
  bool Hidden() const { return !spinnerObject->activeSelf() && !blocker->activeSelf(); }

  testing_support::TestWorld world;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* spinnerObject = nullptr;
  engine::SceneObject* blocker = nullptr;
  LoadingSpinnerWidget* spinner = nullptr;
};

TEST(LoadingSpinner, ShowsWhileRequestsArePendingAndNeverCountsBelowZero) {
  SpinnerScene scene("Spinner");
  EXPECT_TRUE(scene.Hidden());
  // Each step names the call, the count expected after it and the visibility. The second
  // RemoveRequest at zero stays at 0, and the AddRequest after it must give 1; a count that had
  // gone to -1 would give 0 and leave the spinner hidden.
  const struct {
    void (LoadingSpinnerWidget::*op)();
    int32_t count;
    bool shown;
  } steps[] = {
      {&LoadingSpinnerWidget::AddRequest, 1, true},    {&LoadingSpinnerWidget::AddRequest, 2, true},
      {&LoadingSpinnerWidget::RemoveRequest, 1, true}, {&LoadingSpinnerWidget::RemoveRequest, 0, false},
      {&LoadingSpinnerWidget::RemoveRequest, 0, false}, {&LoadingSpinnerWidget::AddRequest, 1, true},
      {&LoadingSpinnerWidget::Clear, 0, false},
  };
  int index = 0;
  for (const auto& step : steps) {
    // Adds the step's index to a failure message, since the steps share the same expectation
    // lines.
    SCOPED_TRACE(index++);
    (scene.spinner->*step.op)();
    EXPECT_EQ(scene.spinner->NumPendingRequests(), step.count);
    EXPECT_TRUE(step.shown ? scene.Shown() : scene.Hidden());
  }
}

TEST(LoadingSpinner, SpinnerAuthoredHiddenShowsOnTheFirstRequest) {
  SpinnerScene scene("SpinnerAuthoredHidden");
  EXPECT_FALSE(scene.spinnerObject->activeSelf());
  // The call is made on a component whose own object is still inactive, so showing must not depend
  // on that object having been active before.
  scene.spinner->AddRequest();
  EXPECT_TRUE(scene.Shown());
  scene.spinner->RemoveRequest();
  EXPECT_TRUE(scene.Hidden());
}

}  // namespace
