// The game manager's set-up and starting money, the screen table, and the
// gameplay screen's level-up pop-ups.
#include <gtest/gtest.h>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/flow/GameManager.hpp"
#include "src/game/flow/GameScreen.hpp"
#include "src/game/flow/GameScreenManager.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "src/game/hud/xpbar/LevelUpPopUp.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

// Loads the real Game scene from the test data and checks what the player meets there: the
// starting money, the first screen and the level-up pop-ups. The constructor points Resources at
// that data and Start() then loads the scene, wakes the game manager and runs one frame, so a test
// needs a live TestWorld before calling it. Resources are cleared on both sides, which keeps
// content from leaking between tests.
struct GameFlowFixture : ::testing::Test {
  GameFlowFixture() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  ~GameFlowFixture() override { engine::Resources::Clear(); }
  // Returns void because the ASSERT macros require it. A failed assertion ends only this function,
  // and the calling test goes on.
  static void Start(testing_support::TestWorld& tw) {
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Game"), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    tw.Step();
  }
};

TEST_F(GameFlowFixture, FirstStartGrantsTheStartingMoneyOnceAndShowsTheGameplayScreen) {
  // Without the reset a given_money flag left by another test would suppress the grant.
  engine::SettingsStore::Instance().ResetForTests();
  {
    // The block ends this world before the second is created, while the settings store carries the
    // balance and the flag across.
    testing_support::TestWorld tw;
    Start(tw);
    EXPECT_EQ(PLGameplay::SimpleBank::Instance()->Money(), 250);
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt("given_money"), 1);
    auto* screens = UI::ScreenManager::Instance();
    ASSERT_EQ(screens->GetScreenStackCount(), 1);
    EXPECT_NE(dynamic_cast<GameScreen*>(screens->GetCurrentScreen()), nullptr);
    EXPECT_EQ(screens->GetCurrentScreen()->sceneObject()->parent(), tw->FindObject("Canvas"));
  }
  {
    testing_support::TestWorld restarted;  // same store: a second start adds nothing
    Start(restarted);
    EXPECT_EQ(PLGameplay::SimpleBank::Instance()->Money(), 250);
  }
}

// Uses a plain TEST because the lookup is static and needs neither a world nor content.
TEST(GameScreenManager, MapsIdentifiersToTheirResourcePaths) {
  using ID = GameScreenManager::ScreenID;
  EXPECT_EQ(GameScreenManager::GetScreenName(ID::GAME_OVER), "Prefabs/Screens/GameOverScreenn");
  EXPECT_EQ(GameScreenManager::GetScreenName(ID::GAMEPLAY_SCREEN), "Prefabs/Screens/GameScreen");
  EXPECT_EQ(GameScreenManager::GetScreenName(ID::NONE), "NONE");
  // A value outside the enum gives an empty string, distinct from the "NONE" of the named
  // identifier.
  EXPECT_EQ(GameScreenManager::GetScreenName(static_cast<ID>(9)), "");
}

TEST_F(GameFlowFixture, EachLevelUpShowsItsOwnPopUpWhileTheGameplayScreenExists) {
  engine::SettingsStore::Instance().ResetForTests();
  testing_support::TestWorld tw;
  Start(tw);
  UI::Screen* screen = UI::ScreenManager::Instance()->GetCurrentScreen();
  PLGameplay::ExperienceManager::SendLevelUpEvent(2, 100);
  PLGameplay::ExperienceManager::SendLevelUpEvent(3, 250);
  // The second event must add a pop-up, not reuse the first, and the children come back in the
  // order of the events, each with its own amount.
  auto popUps = screen->sceneObject()->GetComponentsInChildren<LevelUpPopUp>();
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_EQ(popUps[0]->sceneObject()->Find("Money")->GetComponent<engine::Text>()->text(), "+ $100");
  EXPECT_EQ(popUps[1]->sceneObject()->Find("Money")->GetComponent<engine::Text>()->text(), "+ $250");

  // Replacing the screen and stepping must remove the old pop-ups and its subscription. The search
  // covers the whole world, so a pop-up created under any other parent would also be found.
  GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN);
  tw.Step();
  PLGameplay::ExperienceManager::SendLevelUpEvent(4, 300);
  EXPECT_TRUE(tw->FindObjectsOfType<LevelUpPopUp>().empty());
}

}  // namespace
