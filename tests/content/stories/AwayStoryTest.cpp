// Time away on the real game. Twenty minutes of play with the scripted player, the
// game closed, an absence, and the game opened again: the pop-up tells the time away
// and counts the payment up; the payment is about what the same hospital earns in
// the same time when it is left running with nobody tapping or buying.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/World.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "src/game/away/AwayPopUp.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "tests/content/stories/StoryPlayer.hpp"
#include "tests/content/stories/StoryScene.hpp"

// The sanitizer build compares a shorter absence (see CMakeLists.txt).
#ifndef HOSPITAL_AWAY_STORY_MINUTES
#define HOSPITAL_AWAY_STORY_MINUTES 60
#endif

namespace stories {
namespace {

constexpr int kPlayedMinutes = 20;
constexpr int kAwayMinutes = HOSPITAL_AWAY_STORY_MINUTES;

using AwayStory = StoryScene;

TEST_F(AwayStory, AnHourAwayPaysAboutWhatAnHourOfIdlePlayEarns) {
  UseStoreOnDisk();
  Start();
  StoryPlayer player(world(), *input_, 4.0f);
  for (int frame = 0; frame < kPlayedMinutes * 60 * 60; ++frame) {
    player.BeforeFrame();
    Step();
  }
  Quit();
  const int64_t moneyBefore = PLGameplay::SettingsStoreExtension::GetLong("Bank", 0);
  const int32_t xpBefore = engine::SettingsStore::Instance().GetInt(XPManager::CURRENT_XP);

  wallClockBase_ += int64_t{kAwayMinutes} * 60 * 1000;
  Start();
  const int64_t paid = Money() - moneyBefore;
  ASSERT_GT(paid, 0);
  EXPECT_EQ(XPManager::Instance()->CurrentXP(), xpBefore) << "time away gives no experience";
  auto popUps = world().FindObjectsOfType<AwayPopUp>();
  ASSERT_EQ(popUps.size(), 1u);
  engine::SceneObject& popUp = *popUps[0]->sceneObject();
  EXPECT_EQ(TextAt(popUp, "Panel/Title"), "While you were away");
  EXPECT_EQ(TextAt(popUp, "Panel/Time"), "Away for " + AwayPopUp::FormatDuration(kAwayMinutes * 60.0));
  EXPECT_NE(TextAt(popUp, "Panel/Amount"), "+ $" + std::to_string(paid)) << "counts up, not there at once";
  StepSeconds(2.0f);
  EXPECT_EQ(TextAt(popUp, "Panel/Amount"), "+ $" + std::to_string(paid));
  Click(ObjectAt(popUp, "Panel/Collect"));
  StepSeconds(1.0f);
  EXPECT_TRUE(world().FindObjectsOfType<AwayPopUp>().empty());

  // The same hospital left running as long, nobody tapping or buying.
  const int64_t idleStart = Money();
  StepSeconds(kAwayMinutes * 60.0f - 3.0f);
  const int64_t idleEarned = Money() - idleStart;
  ASSERT_GT(idleEarned, 0);
  EXPECT_LT(std::abs(static_cast<double>(paid - idleEarned)), 0.15 * static_cast<double>(idleEarned))
      << "paid " << paid << " for the time away, idle play earned " << idleEarned;
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace stories
