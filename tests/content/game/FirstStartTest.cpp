// The real scene on a first start and the starts after it: it loads and runs
// without an error, grants the starting money once, shows the gameplay screen and
// loops the main music on the music channel.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/game/flow/GameManager.hpp"
#include "src/game/flow/GameScreen.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "tests/content/game/MainScene.hpp"

namespace game_content {
namespace {

using FirstStart = MainScene;

// Lets the loaded scene run for sixty seconds of game time and checks the error count once at the
// end, so a failure anywhere in the load or the minute is caught. The streamed Errors() text is
// printed only when the check fails.
TEST_F(FirstStart, LoadsAndRunsAMinuteWithoutAnError) {
  Start();
  StepSeconds(60);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(FirstStart, GrantsTheStartingMoneyOnceAndShowsTheGameplayScreen) {
  Start();
  ASSERT_NE(GameManager::RegisteredInstance(), nullptr);
  const int64_t startingMoney = GameManager::RegisteredInstance()->StartingMoney();
  // A starting sum of zero would let the equality below hold for a bank that was never credited.
  EXPECT_GT(startingMoney, 0);
  EXPECT_EQ(PLGameplay::SimpleBank::Instance()->Money(), startingMoney);
  // The grant is remembered in the settings store, not in the scene, so it can outlive the Start()
  // further down.
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("given_money"), 1);

  UI::ScreenManager* screens = UI::ScreenManager::RegisteredInstance();
  // Fatal checks here, because the lines below dereference the manager and its current screen.
  ASSERT_NE(screens, nullptr);
  ASSERT_EQ(screens->GetScreenStackCount(), 1);
  EXPECT_NE(dynamic_cast<GameScreen*>(screens->GetCurrentScreen()), nullptr);
  EXPECT_EQ(screens->GetCurrentScreen()->GetScreenID(), ScreenID::GAMEPLAY_SCREEN);

  Start();  // the app again, over the same store
  // startingMoney was read during the first run, so a second grant would show up here as a larger
  // balance.
  EXPECT_EQ(PLGameplay::SimpleBank::Instance()->Money(), startingMoney);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(FirstStart, ARestartKeepsMoneyLevelsExperienceAndFlags) {
  using Type = UpgradeManager::UpgradeType;
  Start();
  // Upgraded directly, without a button. Whatever this does to the balance is already included in
  // the money read below.
  UpgradeManager::RegisteredInstance()->Upgrade(Type::PRICE);
  XPManager* xp = XPManager::RegisteredInstance();
  // Gives exactly the first level's threshold, so the level-up leaves no remainder and the 7
  // points added afterwards are the whole of CurrentXP.
  xp->GiveXP(xp->GetExperience()->levelData[0].nextLevelXP);
  xp->OnLevelUpPressed();
  xp->GiveXP(7);
  PLGameplay::SimpleBank::Instance()->AddMoney(1000);
  Step();
  // Kept as a plain number. After the second Start() the managers are looked up again instead of
  // reusing pointers from the first run, such as xp.
  const int64_t money = PLGameplay::SimpleBank::Instance()->Money();

  Start();
  EXPECT_EQ(PLGameplay::SimpleBank::Instance()->Money(), money);
  EXPECT_EQ(UpgradeManager::RegisteredInstance()->GetLevel(Type::PRICE), 2);
  // The track that was not bought has to stay at 1, so a restart that raised every track would
  // fail here.
  EXPECT_EQ(UpgradeManager::RegisteredInstance()->GetLevel(Type::SPEED), 1);
  EXPECT_EQ(XPManager::RegisteredInstance()->Level(), 1);
  EXPECT_EQ(XPManager::RegisteredInstance()->CurrentXP(), 7);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("given_money"), 1);
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(FirstStart, LoopsTheMainMusicOnTheMusicChannel) {
  Start();
  PLAudio::AudioManager* audio = PLCore::Bootstrap::Instance()->GetAudioManager();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->ChannelCount(), 20u);
  engine::AudioSource* music = audio->GetChannelAudioSource(1);
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  ASSERT_NE(audio->GetAudioSoundList(), nullptr);
  // Compares pointers: the channel must hold the very clip object of the sound list, not merely
  // one like it.
  EXPECT_EQ(music->clip().get(), audio->GetAudioSoundList()->MusicMain.audioClip.get());
}

}  // namespace
}  // namespace game_content
