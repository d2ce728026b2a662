// The other screens and the pop-ups of the real content: each control is wired to
// its operation, so the screens lead from one to the other and the pop-ups close
// through their own buttons.
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "src/game/flow/GameScreen.hpp"
#include "src/game/flow/GameScreenManager.hpp"
#include "src/game/flow/Screens.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/framework/core/popups/PopUpInfo.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"
#include "tests/content/game/MainScene.hpp"

namespace game_content {
namespace {

using ID = GameScreenManager::ScreenID;

class Screens : public MainScene {
 protected:
  // Asks the manager afresh on each call, so after a swap has run it gives the screen that is now
  // on top rather than one remembered from before.
  static UI::Screen* Current() { return UI::ScreenManager::RegisteredInstance()->GetCurrentScreen(); }
  // Clicks the only button of the top screen, then lets the swap finish.
  void PressTheScreensButton(const char* button) {
    // A missing button ends only this helper, since a gtest assertion returns from the function it
    // stands in. The calling test goes on to its own check of the current screen.
    engine::SceneObject* control = Current()->sceneObject()->Find(button);
    ASSERT_NE(control, nullptr) << button;
    Click(*control);
    // The tap is delivered with the next frame, so the first step presses the button and the
    // second gives the swap time to finish.
    Step(2);
  }
};

TEST_F(Screens, EachScreensButtonLeadsToTheNextScreen) {
  Start();
  GameScreenManager::ReplaceScreen(ID::START_SCREEN);
  Step();
  ASSERT_NE(dynamic_cast<StartScreen*>(Current()), nullptr);
  PressTheScreensButton("Play Button");
  EXPECT_NE(dynamic_cast<GameScreen*>(Current()), nullptr);

  // Both end screens lead back to the start screen. Each pass opens its own screen with
  // ReplaceScreen, so the second does not depend on where the first one's button led.
  for (ID screen : {ID::GAME_OVER, ID::LEVEL_COMPLETE}) {
    SCOPED_TRACE(GameScreenManager::GetScreenName(screen));
    GameScreenManager::ReplaceScreen(screen);
    Step();
    PressTheScreensButton(screen == ID::GAME_OVER ? "Again Button" : "Continue Button");
    EXPECT_NE(dynamic_cast<StartScreen*>(Current()), nullptr);
  }

  // Pushed, not replaced, so the start screen left by the loop stays beneath it. The stack count
  // of 1 below shows that Back took the pushed screen off; stacking another start screen on top
  // would also satisfy the type check.
  GameScreenManager::PushScreen(ID::LEVEL_SELECT);
  Step();
  ASSERT_NE(dynamic_cast<LevelSelectScreen*>(Current()), nullptr);
  PressTheScreensButton("Back Button");
  EXPECT_NE(dynamic_cast<StartScreen*>(Current()), nullptr);
  EXPECT_EQ(UI::ScreenManager::RegisteredInstance()->GetScreenStackCount(), 1);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(Screens, PopUpsCloseThroughTheirButtonAfterTheirOutro) {
  Start();
  bool closed = false;
  PLCore::Plimso::ShowPopUpInfo([&] { closed = true; }, "Hello");
  auto infos = world().FindObjectsOfType<PLCore::UI::PopUpInfo>();
  // Exactly one must exist before infos[0] is used, here and again near the end of the test.
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0]->GetBodyText()->text(), "Hello");

  auto* transition = PLCore::UI::PopUpBase::ShowPopup<PopUpTransition>(PopUpTransition::TEMPLATE_PATH);
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(PLCore::UI::PopUpBase::NumPopupsActive(), 2);
  StepSeconds(0.5f);  // past the intro

  // The pop-up shown last is closed first. A click is a tap at a screen position, so the info
  // pop-up's button is tapped only after the other pop-up has been seen to be gone.
  Click(*transition->sceneObject()->Find("Panel/Close"));
  StepSeconds(0.5f);
  EXPECT_TRUE(world().FindObjectsOfType<PopUpTransition>().empty());
  Click(*infos[0]->sceneObject()->Find("Panel/Close"));
  StepSeconds(0.5f);
  // The callback's flag is read after the half second allowed for closing, together with the
  // count, so both the notice to the caller and the removal are covered.
  EXPECT_TRUE(closed);
  EXPECT_EQ(PLCore::UI::PopUpBase::NumPopupsActive(), 0);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace game_content
