// The managers as content authors them: every tuning field and the level table
// come from a template, and the clone in the world is the one the game talks to.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/src/game/economy/UpgradeFixture.hpp"

namespace {

using upgrade_tests::Store;
using upgrade_tests::Type;

// Points the resource loader at the test data for the length of one test, on top of the shared
// upgrade fixture.
class AuthoredTuningTest : public upgrade_tests::UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    previousRoot = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  // Clears what was loaded from the test data before the old root returns, so a later test does
  // not pick up these templates.
  void TearDown() override {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(previousRoot);
  }
  // Clones the authored template into the world. A failed load is recorded with the captured log
  // and gives null, so callers assert on the result before going on.
  engine::SceneObject* Economy() {
    const engine::SceneObject* authored = engine::Resources::Load("Economy/Managers");
    EXPECT_NE(authored, nullptr) << log.Dump();
    return authored ? engine::Instantiate(authored) : nullptr;
  }

  // A member, so it captures from before SetUp and the error counts at the end of the tests
  // include loading and cloning.
  engine::LogCapture log;
  std::string previousRoot;
};

TEST_F(AuthoredTuningTest, UpgradeTuningComesFromTheTemplate) {
  ASSERT_NE(Economy(), nullptr);
  UpgradeManager& upgrades = *UpgradeManager::Instance();
  EXPECT_EQ(upgrades.GetLevel(Type::PRICE), 1) << "the authored default level";
  EXPECT_EQ(upgrades.GetCost(Type::HOSPITAL_SIZE), 12);
  EXPECT_EQ(upgrades.GetCost(Type::PRICE), 24);
  EXPECT_EQ(upgrades.GetCost(Type::SPEED), 36);
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(Type::PRICE, false), 6.5f);
  // With both levels set, 9 is at the hospital size cap while 11 is still below the speed cap, so
  // each track has its own authored limit.
  SetLevel(Type::HOSPITAL_SIZE, 9);
  SetLevel(Type::SPEED, 11);
  EXPECT_TRUE(upgrades.IsAtLevelCap(Type::HOSPITAL_SIZE));
  EXPECT_FALSE(upgrades.IsAtLevelCap(Type::SPEED));
  EXPECT_EQ(upgrades.GetLevelToUnlockWorld(), 4);
  EXPECT_EQ(upgrades.GetMinSpeed(), 0.8f);
  EXPECT_EQ(upgrades.GetMaxSpeed(), 2.5f);
  Press();
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 1.1f);
  // Needs speed level 11 and the press above: 3.25 x 1.1 = 3.575, which is cut to 2.0.
  EXPECT_EQ(upgrades.GetBenefit(Type::SPEED, true), 2.0f) << "3.25 x 1.1 stops at maxSpeedBenefit";
  world.Step();
  // One frame takes 0.01 off the tap multiplier, from 1.1 to 1.09.
  EXPECT_FLOAT_EQ(upgrades.TapMult(), 1.09f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(AuthoredTuningTest, ExperienceReadsTheAuthoredTableAndButton) {
  engine::SceneObject* economy = Economy();
  ASSERT_NE(economy, nullptr);
  engine::SceneObject* button = economy->Find("LevelUpButton");
  ASSERT_NE(button, nullptr);
  // Stored before the first use of XPManager here. The button is hidden at 45 and shows once 5
  // more make 50, so the authored threshold lies between them.
  Store().SetInt("CURRENT_XP", 45);
  XPManager& xp = *XPManager::Instance();
  EXPECT_EQ(xp.MaxLevel(), 3);
  EXPECT_FALSE(button->activeSelf());
  PLGameplay::SimpleBank& bank = Bank(0);
  xp.GiveXP(5);
  EXPECT_TRUE(button->activeSelf());
  xp.OnLevelUpPressed();
  EXPECT_EQ(bank.Money(), 75) << "the upgrade manager beside it pays entry 1's reward";
  // The level up hides the button again until enough experience is gathered for another.
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
