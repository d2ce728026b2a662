// The hospital's experience: the level-up button at the target, the level-up and
// its reward broadcast, the stored keys, the last level and stored levels that
// no longer fit the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::ExpData;
using PLGameplay::ExperienceManager;

// Drives XPManager by giving experience and pressing level-up, then compares its state, the stored
// keys, the button and the broadcast events. Store values that a test depends on are written
// before Manager(), because the first Instance() call restores them and announces the progress.
// The fixture collects XPChanged and LevelUp from before the manager exists, so set-up
// announcements are recorded too, and tests clear the list when only later ones matter.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Targets 100, 250, 500 with rewards 10, 20, 30.
std::shared_ptr<ExpData> Table() {
  // Each call builds a new table, so a test can change an entry without affecting the others.
  auto t = std::make_shared<ExpData>();
  t->levelData = {{100, 10}, {250, 20}, {500, 30}};
  return t;
}

// Resets the store, records the two broadcasts and builds a manager in either progress mode.
class XPManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store().ResetForTests();
    ExperienceManager::XPChanged.Add([this](float v) { progress.push_back(v); });
    ExperienceManager::LevelUp.Add([this](int32_t level, int32_t reward) { levelUps.emplace_back(level, reward); });
  }

  // The manager in the scene, set up by the first Instance() as the game does.
  XPManager& Manager(bool accumulative = false, std::shared_ptr<ExpData> table = Table()) {
    button = engine::SceneObject::Create("LevelUpButton");
    engine::SceneObject* holder = engine::SceneObject::Create("XPManager");
    auto* created = holder->AddComponent<XPManager>();
    // Button, table and mode must be in place before Instance() below, since that first call sets
    // the manager up from them.
    created->SetButton(button);
    created->SetXPData(std::move(table));
    created->SetAccumulativeXP(accumulative);
    XPManager* manager = XPManager::Instance();
    EXPECT_EQ(manager, created);
    return *manager;
  }
  bool ButtonShown() const { return button->activeSelf(); }

  testing_support::TestWorld world;
  // Null until Manager() runs, so ButtonShown() may only be called after it.
  engine::SceneObject* button = nullptr;
  std::vector<float> progress;
  std::vector<std::pair<int32_t, int32_t>> levelUps;
};

TEST_F(XPManagerTest, CreatedManagerWaitsForTheFirstInstanceRead) {
  engine::SceneObject* holder = engine::SceneObject::Create("XPManager");
  holder->AddComponent<XPManager>();
  EXPECT_FALSE(XPManager::IsInitialized()) << "its own creation hook neither registers nor sets up";
  EXPECT_TRUE(progress.empty());
}

TEST_F(XPManagerTest, FreshInstallStartsAtLevelZeroWithTheButtonHidden) {
  XPManager& xp = Manager();
  EXPECT_EQ(xp.Level(), 0);
  EXPECT_EQ(xp.CurrentXP(), 0);
  EXPECT_EQ(xp.MaxLevel(), 3);
  EXPECT_FALSE(ButtonShown());
  // Set-up announces the progress, then GiveXP(0) announces it again and stores the experience.
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.0f}));
  EXPECT_TRUE(levelUps.empty());
  // The fallback of -1 tells a stored 0 from a key that was never written. The level key appears
  // only once a level-up stores it.
  EXPECT_EQ(Store().GetInt("CURRENT_XP", -1), 0);
  EXPECT_FALSE(Store().HasKey("CURRENT_LEVEL"));
}

TEST_F(XPManagerTest, FirstTargetOfZeroOffersTheLevelUpAtOnce) {
  auto table = Table();
  // With a target of 0 the starting experience already meets it, and the span from 0 to 0 must
  // read as full instead of being divided by.
  table->levelData[0].nextLevelXP = 0;
  Manager(/*accumulative=*/false, table);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(progress.back(), 1.0f) << "an empty span reads full";
}

TEST_F(XPManagerTest, ReachingTheTargetShowsTheButtonAndKeepsCounting) {
  XPManager& xp = Manager();
  xp.GiveXP(90);
  EXPECT_FALSE(ButtonShown());
  progress.clear();
  // 90 + 15 = 105 against a target of 100 gives 1.05; the progress is not held at 1, so a listener
  // must cope with values above it.
  xp.GiveXP(15);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(xp.Level(), 0) << "reaching the target only offers the level-up";
  EXPECT_FLOAT_EQ(progress.back(), 1.05f);
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 1.05f);
  EXPECT_EQ(Store().GetInt("CURRENT_XP"), 105);
  xp.GiveXP(50);
  EXPECT_EQ(xp.CurrentXP(), 155) << "experience is not capped at the target";
  EXPECT_TRUE(levelUps.empty());
}

TEST_F(XPManagerTest, LevelUpRestartsTheExperienceAndAnnouncesTheNewLevelsReward) {
  XPManager& xp = Manager();
  xp.GiveXP(105);
  progress.clear();
  // The surplus of 5 is dropped, not carried over. The reward is 20 from entry 1, the level just
  // entered, and not 10 from the level left behind.
  xp.OnLevelUpPressed();
  EXPECT_EQ(xp.Level(), 1);
  EXPECT_EQ(xp.CurrentXP(), 0);
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), 1);
  EXPECT_EQ(Store().GetInt("CURRENT_XP", -1), 0);
  EXPECT_EQ(progress, std::vector<float>{0.0f});
  EXPECT_EQ(levelUps, (std::vector<std::pair<int32_t, int32_t>>{{1, 20}}));
  EXPECT_EQ(xp.GetReward(0), 20) << "the reward of the current level, whatever the argument";
  xp.GiveXP(249);
  EXPECT_FALSE(ButtonShown()) << "the target is now entry 1's";
  xp.GiveXP(1);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(XPManagerTest, LevelUpSendsProgressBeforeTheLevelUp) {
  XPManager& xp = Manager();
  std::vector<char> order;
  // Subscribed after Manager(), so the announcements of the set-up stay out of the order. The
  // fixture's own handlers keep recording beside these.
  ExperienceManager::XPChanged.Add([&](float) { order.push_back('x'); });
  ExperienceManager::LevelUp.Add([&](int32_t, int32_t) {
    order.push_back('L');
    EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), 1) << "stored before it is announced";
    EXPECT_TRUE(ButtonShown()) << "the button goes last";
  });
  xp.GiveXP(100);
  // GiveXP() has announced progress as well; clearing leaves only what the press sends.
  order.clear();
  xp.OnLevelUpPressed();
  EXPECT_EQ(order, (std::vector<char>{'x', 'L'}));
}

TEST_F(XPManagerTest, EachPressLevelsUpEvenWithoutNewExperience) {
  XPManager& xp = Manager();
  // The press itself does not check the target: at 0 experience it still raises the level and
  // announces the reward. Only the button's visibility keeps a player from pressing early.
  xp.OnLevelUpPressed();
  xp.OnLevelUpPressed();
  EXPECT_EQ(xp.Level(), 2);
  EXPECT_EQ(levelUps, (std::vector<std::pair<int32_t, int32_t>>{{1, 20}, {2, 30}}));
}

TEST_F(XPManagerTest, LastLevelOffersTheLastTargetAgainAndPaysTheLastReward) {
  // Index 2 is the last of three entries, so a level-up has nowhere to go. It restarts the
  // experience, keeps level 2 and pays 30 again each time.
  Store().SetInt("CURRENT_LEVEL", 2);
  XPManager& xp = Manager();
  for (int press = 0; press < 2; ++press) {
    xp.GiveXP(499);
    EXPECT_FALSE(ButtonShown());
    xp.GiveXP(1);
    EXPECT_TRUE(ButtonShown());
    xp.OnLevelUpPressed();
    EXPECT_EQ(xp.Level(), 2);
    EXPECT_EQ(xp.CurrentXP(), 0);
  }
  EXPECT_EQ(levelUps, (std::vector<std::pair<int32_t, int32_t>>{{2, 30}, {2, 30}}));
  EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), 2);
}

TEST_F(XPManagerTest, AccumulativeProgressSpansFromThePreviousTarget) {
  XPManager& xp = Manager(/*accumulative=*/true);
  // At level 1 the span runs from 100 to 250. Experience 0 gives -100 / 150, 175 gives 75 / 150 =
  // 0.5, and 250 gives 1.
  xp.GiveXP(100);
  xp.OnLevelUpPressed();
  // Experience restarts at 0 in this mode too, so the bar starts below empty.
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), -100.0f / 150.0f);
  xp.GiveXP(175);
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 0.5f);
  EXPECT_FALSE(ButtonShown());
  xp.GiveXP(75);
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 1.0f);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(XPManagerTest, AccumulativeLastLevelReadsFullOnlyOnceItsTargetIsReached) {
  Store().SetInt("CURRENT_LEVEL", 2);
  XPManager& xp = Manager(/*accumulative=*/true);
  xp.OnLevelUpPressed();  // previous and current target are both 500 now
  // The span is now 0, so progress cannot be a quotient: it reads 0 below the target and 1 once
  // the target is met.
  EXPECT_EQ(xp.CurrentXPNormalized(), 0.0f);
  xp.GiveXP(500);
  EXPECT_EQ(xp.CurrentXPNormalized(), 1.0f);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(XPManagerTest, StoredStateIsRestoredWithTheButtonRecomputed) {
  Store().SetInt("CURRENT_LEVEL", 1);
  Store().SetInt("CURRENT_XP", 260);
  XPManager& xp = Manager();
  EXPECT_EQ(xp.Level(), 1);
  EXPECT_EQ(xp.CurrentXP(), 260);
  EXPECT_TRUE(ButtonShown()) << "the stored experience already reaches entry 1's target";
  // The first entry is the set-up's own announcement, so the restored 260 is already known when
  // listeners are first told: 260 / 250 = 1.04.
  EXPECT_FLOAT_EQ(progress.front(), 260.0f / 250.0f);
}

// A level as found in the store and the level the manager must use in its place.
struct OutsideCase {
  int32_t stored;
  int32_t level;
};

class XPManagerOutsideTable : public XPManagerTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(XPManagerOutsideTable, StoredLevelIsClampedIntoTheTableWithAWarning) {
  Store().SetInt("CURRENT_LEVEL", GetParam().stored);
  Store().SetInt("CURRENT_XP", 40);
  // Must exist before Manager(), because the warning is logged while the stored level is restored.
  engine::LogCapture log;
  XPManager& xp = Manager();
  EXPECT_EQ(xp.Level(), GetParam().level);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.Dump();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
  EXPECT_EQ(xp.CurrentXP(), 40);
  // 40 + 1000 passes even the last target of 500, so the button shows whichever level the clamp
  // chose.
  xp.GiveXP(1000);
  EXPECT_TRUE(ButtonShown());
  xp.OnLevelUpPressed();
  // From level 2 the press stays at 2; from level 0 it goes to 1.
  const int32_t next = std::min(GetParam().level + 1, 2);
  EXPECT_EQ(xp.Level(), next);
  EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), next);
}

// 3 is the first index past the table, 50 lies far beyond it and -1 is below it, so both ends of
// the clamp are covered.
INSTANTIATE_TEST_SUITE_P(StoredLevels, XPManagerOutsideTable,
                         ::testing::Values(OutsideCase{3, 2}, OutsideCase{50, 2}, OutsideCase{-1, 0}));

TEST_F(XPManagerTest, LevelInTheTableLogsNothing) {
  // The highest valid index, which a check that is off by one would report.
  Store().SetInt("CURRENT_LEVEL", 2);
  engine::LogCapture log;
  Manager();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(XPManagerTest, MissingTableOrButtonIsLoggedAndNothingBreaks) {
  engine::LogCapture log;
  engine::SceneObject* holder = engine::SceneObject::Create("XPManager");
  // Neither SetButton() nor SetXPData() is called, so set-up finds both missing and must log at
  // least two errors.
  holder->AddComponent<XPManager>();
  XPManager& xp = *XPManager::Instance();
  EXPECT_GE(log.Count(engine::LogLevel::Error), 2) << log.Dump();
  xp.GiveXP(10);
  xp.OnLevelUpPressed();
  EXPECT_EQ(xp.Level(), 0);
  // Without a table the level stays at 0 and the reward is 0, yet the press still announces a
  // level-up.
  EXPECT_EQ(levelUps, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

}  // namespace
