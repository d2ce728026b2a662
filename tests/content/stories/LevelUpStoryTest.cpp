// A hospital level-up on the real HUD: reaching the level's target shows the
// level-up button; pressing it raises the level, pays that level's reward, shows a
// pop-up with the reward that goes away by itself, and relabels the experience bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hud/xpbar/LevelUpPopUp.hpp"
#include "tests/content/stories/StoryScene.hpp"

namespace stories {
namespace {

class LevelUp : public StoryScene {
 protected:
  std::vector<LevelUpPopUp*> PopUps() { return Hud().GetComponentsInChildren<LevelUpPopUp>(); }

  std::string RewardTextOf(LevelUpPopUp& popUp) {
    for (engine::Text* text : popUp.sceneObject()->GetComponentsInChildren<engine::Text>(true))
      if (text->text().rfind("+ $", 0) == 0) return text->text();
    return "no reward label";
  }
};

TEST_F(LevelUp, ThePressedButtonPaysTheRewardShowsItAndMovesTheBarOn) {
  Start();
  XPManager& xp = *XPManager::Instance();
  ASSERT_NE(xp.GetExperience(), nullptr);
  const std::vector<PLGameplay::LevelData>& table = xp.GetExperience()->levelData;
  ASSERT_GE(table.size(), 3u);
  engine::SceneObject* button = xp.Button();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(TextAt(Hud(), "XPBar/Level"), "Lvl 1 ");
  EXPECT_EQ(TextAt(Hud(), "XPBar/NextLevel"), "Lvl 2 ");

  // Patients paid for meanwhile add to the balance too.
  int64_t paid = 0;
  exitWitness_->onPatient = [&](Patient&) {
    paid += static_cast<int32_t>(Upgrades().GetBenefit(UpgradeType::PRICE, false));
  };

  for (int32_t level = 1; level <= 2; ++level) {
    SCOPED_TRACE(testing::Message() << "to level index " << level);
    const int32_t target = table[static_cast<std::size_t>(level - 1)].nextLevelXP;
    xp.GiveXP(target - 1 - xp.CurrentXP());
    Step();
    EXPECT_FALSE(button->activeSelf()) << "one short of the target";
    xp.GiveXP(1);
    Step();
    ASSERT_TRUE(button->activeSelf()) << "the target reached";

    const int64_t moneyBefore = Money();
    paid = 0;
    Click(*button);
    Step();
    EXPECT_EQ(xp.Level(), level);
    EXPECT_EQ(xp.CurrentXP(), 0);
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt("CURRENT_LEVEL"), level);
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt("CURRENT_XP"), 0);
    const int32_t reward = table[static_cast<std::size_t>(level)].reward;
    EXPECT_EQ(Money(), moneyBefore + paid + reward) << "the reward of the level reached";
    EXPECT_FALSE(button->activeSelf());

    const std::vector<LevelUpPopUp*> popUps = PopUps();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(RewardTextOf(*popUps.front()), "+ $" + std::to_string(reward));
    EXPECT_EQ(TextAt(Hud(), "XPBar/Level"), "Lvl " + std::to_string(level + 1) + " ");
    EXPECT_EQ(TextAt(Hud(), "XPBar/NextLevel"), "Lvl " + std::to_string(level + 2) + " ");

    // The pop-up lives as long as its intro.
    for (int frame = 0; frame < 60 * 10 && !PopUps().empty(); ++frame) Step();
    EXPECT_TRUE(PopUps().empty()) << "the pop-up removes itself";
  }
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace stories
