// The experience model and its manager: the level-up rule, progress, the event
// order and the stored state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "src/kit/gameplay/GameProgressManager.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using kit_tests::Store;
using PLGameplay::ExpData;
using PLGameplay::Experience;
using PLGameplay::ExperienceManager;
using PLGameplay::GameProgressManager;

// Targets 100, 250, 500 with rewards 10, 20, 30.
std::shared_ptr<ExpData> Table() {
  auto t = std::make_shared<ExpData>();
  t->levelData = {{100, 10}, {250, 20}, {500, 30}};
  return t;
}

// Objects are built asleep so that the table and the flags are already in place when the
// behaviours wake; only then is the object activated.
class ExperienceTest : public kit_tests::KitTest {
 protected:
  // Passing a null `table` gives a model without level data, and the error for that is logged
  // inside this call. A test that wants to see it must start its LogCapture first.
  Experience& Model(bool accumulative, std::shared_ptr<ExpData> table = Table()) {
    engine::SceneObject* o = Sleeping("Experience");
    auto* xp = o->AddComponent<Experience>();
    xp->SetXPData(std::move(table));
    xp->SetAccumulativeXP(accumulative);
    o->SetActive(true);
    return *xp;
  }
  // The model and then the manager on one object, unless `managerFirst`.
  ExperienceManager& Manager(bool save, bool accumulative = true, bool managerFirst = false) {
    // The order of the two AddComponent calls is the point of `managerFirst`: the components sit
    // on the object in the opposite order, and everything else stays the same.
    engine::SceneObject* o = Sleeping("Experience");
    ExperienceManager* m = nullptr;
    if (managerFirst) m = o->AddComponent<ExperienceManager>();
    auto* xp = o->AddComponent<Experience>();
    if (!managerFirst) m = o->AddComponent<ExperienceManager>();
    xp->SetXPData(Table());
    xp->SetAccumulativeXP(accumulative);
    m->SetSaveBetweenBoots(save);
    o->SetActive(true);
    return *m;
  }
  // Both events go into one list, so a test can compare their order relative to each other.
  // Numbers are written with std::to_string, which keeps six decimals, so expected texts must be
  // built with the same call.
  void Record() {
    ExperienceManager::LevelUp.Add(
        [this](int32_t level, int32_t reward) { events.push_back("LevelUp " + std::to_string(level) + " " + std::to_string(reward)); });
    ExperienceManager::XPChanged.Add([this](float p) { events.push_back("XP " + std::to_string(p)); });
  }
  std::vector<std::string> events;
};

// One gift and the state expected right after it: `counter` is CurrentXP() and `progress` the
// normalised bar, which may lie above 1 or below 0.
struct Give {
  int32_t xp;
  bool levelledUp;
  int32_t level;
  int32_t counter;
  float progress;
};

// The gifts run in order on one model, so each row starts from the state the row before it left.
struct GiveCase {
  const char* name;
  bool accumulative;
  std::vector<Give> gives;
};

class ExperienceGives : public ExperienceTest, public ::testing::WithParamInterface<GiveCase> {};

// GiveXP() must run before the three reads, because they check the state it leaves. The trace
// names the failing gift by number, since one case can hold several.
TEST_P(ExperienceGives, FollowTheLevelUpRule) {
  Experience& xp = Model(GetParam().accumulative);
  int step = 0;
  for (const Give& g : GetParam().gives) {
    SCOPED_TRACE("give #" + std::to_string(++step) + " of " + std::to_string(g.xp));
    EXPECT_EQ(xp.GiveXP(g.xp), g.levelledUp);
    EXPECT_EQ(xp.Level(), g.level);
    EXPECT_EQ(xp.CurrentXP(), g.counter);
    EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), g.progress);
  }
}

// The targets are 100, 250 and 500. With accumulation the counter stays whole and progress is
// measured from the previous target: 120 gives (120 - 100) / (250 - 100) = 20/150. Without it the
// target is taken off: 120 - 100 leaves 20, read against the next target as 20/250. Reaching a
// target exactly counts as a level-up, as 99 + 1 shows.
INSTANTIATE_TEST_SUITE_P(
    Tables, ExperienceGives,
    ::testing::Values(
        GiveCase{"AccumulatingOneLevel", true, {{120, true, 1, 120, 20.0f / 150.0f}}},
        GiveCase{"CarryingTheExcess", false, {{120, true, 1, 20, 20.0f / 250.0f}}},
        GiveCase{"BelowTheTarget", true, {{99, false, 0, 99, 0.99f}, {1, true, 1, 100, 0.0f}}},
        // One call raises one level; the last entry keeps reporting level-ups. Once both targets
        // are the last one the span is 0 and the bar reads full.
        GiveCase{"AccumulatingPastTheTable",
                 true,
                 {{600, true, 1, 600, 500.0f / 150.0f}, {0, true, 2, 600, 350.0f / 250.0f}, {0, true, 2, 600, 1.0f}}},
        GiveCase{"CarryingAtTheLastEntry",
                 false,
                 {{100, true, 1, 0, 0.0f}, {250, true, 2, 0, 0.0f}, {500, true, 2, 0, 0.0f}, {499, false, 2, 499, 0.998f}}},
        GiveCase{"NegativeExperienceNeverLowersTheLevel",
                 true,
                 {{150, true, 1, 150, 50.0f / 150.0f}, {-100, false, 1, 50, -50.0f / 150.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExperienceTest, InitLoadsTargetsOfTheLevelAndTheOneBefore) {
  Experience& xp = Model(true);
  // Level 2 has target 500 and the one before it 250, so 400 reads as (400 - 250) / 250. Init(1,
  // 175) then reads (175 - 100) / 150 = 0.5, which would fail if a target of the first call were
  // kept.
  xp.Init(2, 400);
  EXPECT_EQ(xp.MaxLevel(), 3);
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 150.0f / 250.0f);
  xp.Init(1, 175);
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 0.5f);
  EXPECT_EQ(xp.GetReward(7), 20) << "the reward of the current level, whatever is asked";
}

TEST_F(ExperienceTest, AZeroTargetWithoutAccumulationReadsAsFullNotAsADivisionByZero) {
  auto table = std::make_shared<ExpData>();
  table->levelData = {{0, 1}, {0, 2}};
  Experience& xp = Model(false, table);
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 1.0f);
  // A gift of 0 already reaches a target of 0, so this levels up to the second entry, whose target
  // is 0 as well.
  EXPECT_TRUE(xp.GiveXP(0));
  EXPECT_FLOAT_EQ(xp.CurrentXPNormalized(), 1.0f);
}

TEST_F(ExperienceTest, ALevelOutsideTheTableIsClampedAndLogged) {
  Experience& xp = Model(true);
  engine::LogCapture log;
  // The table has three entries, so 9 becomes the last index, 2, and -4 becomes 0. Each call logs
  // one error, which makes the two counted below.
  xp.Init(9, 10);
  EXPECT_EQ(xp.Level(), 2);
  xp.Init(-4, 10);
  EXPECT_EQ(xp.Level(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << log.Dump();
}

TEST_F(ExperienceTest, WithoutATableNothingIsGainedAndAnErrorIsLogged) {
  // The capture starts before Model() because the error is raised while the model is set up.
  engine::LogCapture log;
  Experience& xp = Model(true, nullptr);
  EXPECT_TRUE(log.Contains("Experience table is empty")) << log.Dump();
  EXPECT_FALSE(xp.GiveXP(100));
  EXPECT_EQ(xp.Level(), 0);
  EXPECT_EQ(xp.MaxLevel(), 0);
}

TEST_F(ExperienceTest, ManagerSendsLevelUpBeforeProgress) {
  ExperienceManager& m = Manager(false);
  Record();
  // 120 passes the target of 100, and the reward sent is 20, that of the level just reached, not
  // the 10 of level 0. The next 10 brings the counter to 130, short of 250, so only progress is
  // sent.
  m.GiveXP(120);
  m.GiveXP(10);
  EXPECT_EQ(events, (std::vector<std::string>{"LevelUp 1 20", "XP " + std::to_string(20.0f / 150.0f),
                                              "XP " + std::to_string(30.0f / 150.0f)}));
}

TEST_F(ExperienceTest, WithoutAccumulationTheManagerReportsProgressOfTheNewLevel) {
  ExperienceManager& m = Manager(false, false);
  Record();
  // The excess of 20 is read against the new level's target of 250, which gives 0.08.
  m.GiveXP(120);
  EXPECT_EQ(events, (std::vector<std::string>{"LevelUp 1 20", "XP " + std::to_string(0.08f)}));
  EXPECT_EQ(m.CurrentXP(), 20);
}

TEST_F(ExperienceTest, SavingBetweenBootsKeepsLevelAndCounter) {
  Manager(true).GiveXP(120);
  EXPECT_EQ(Store().GetInt("current_level", -1), 1);
  EXPECT_EQ(Store().GetInt("current_xp", -1), 120);
  // The reboot destroys the first manager, so `again` is a new one that can know its values only
  // from the store.
  Reboot();
  ExperienceManager& again = Manager(true);
  EXPECT_EQ(again.Level(), 1);
  EXPECT_EQ(again.CurrentXP(), 120);
  EXPECT_FLOAT_EQ(again.CurrentXPNormalized(), 20.0f / 150.0f);
}

// The stored 130 lies between the targets 100 and 250, so it fits level 1. The manager is added
// ahead of the model here and must still hand it the stored state.
TEST_F(ExperienceTest, TheStoredStateLoadsWhicheverComponentWakesFirst) {
  Store().SetInt("current_level", 1);
  Store().SetInt("current_xp", 130);
  ExperienceManager& m = Manager(true, true, /*managerFirst=*/true);
  EXPECT_EQ(m.Level(), 1);
  EXPECT_EQ(m.CurrentXP(), 130);
}

// 50 stays below 100, so no level is reached and the level key is never written.
TEST_F(ExperienceTest, ACounterGainWithoutLevelUpStoresOnlyTheCounter) {
  Manager(true).GiveXP(50);
  EXPECT_FALSE(Store().HasKey("current_level"));
  EXPECT_EQ(Store().GetInt("current_xp", -1), 50);
}

TEST_F(ExperienceTest, WithoutSavingNothingIsStoredAndEachStartBeginsAtZero) {
  // A level left in the store must be neither read nor overwritten when saving is off, even though
  // the gift of 120 raises a level.
  Store().SetInt("current_level", 2);
  ExperienceManager& m = Manager(false);
  EXPECT_EQ(m.Level(), 0);
  m.GiveXP(120);
  EXPECT_EQ(Store().GetInt("current_level", -1), 2);
  EXPECT_FALSE(Store().HasKey("current_xp"));
}

TEST_F(ExperienceTest, AManagerWithoutAModelLogsAndSendsNothing) {
  engine::LogCapture log;
  // No model is added here, so GiveXP() has nothing to pass the gift to: it logs, sends no event,
  // and Level() falls back to 0.
  ExperienceManager* m = ExperienceManager::Instance();
  Record();
  m->GiveXP(10);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(m->Level(), 0);
  EXPECT_TRUE(log.Contains("Experience is null")) << log.Dump();
}

TEST_F(ExperienceTest, TheBroadcastsWorkWithoutAManagerAndOnlyWithListeners) {
  // These two calls run before Record() and so reach no listener; the list below must hold only
  // the second pair. The last check shows that sending creates no manager.
  ExperienceManager::SendXPChangedEvent(0.5f);
  ExperienceManager::SendLevelUpEvent(3, 4);
  Record();
  ExperienceManager::SendLevelUpEvent(3, 4);
  ExperienceManager::SendXPChangedEvent(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"LevelUp 3 4", "XP " + std::to_string(0.5f)}));
  EXPECT_EQ(ExperienceManager::RegisteredInstance(), nullptr);
}

// This counter uses the key "CurrentLevel", separate from the "current_level" of the experience
// manager. Level() still returns 2 after the reboot because the count lives in the store, and
// SetLevel() replaces it there.
TEST_F(ExperienceTest, GameProgressCountsCompletedLevelsInTheStore) {
  GameProgressManager::Instance()->LevelCompleted();
  GameProgressManager::Instance()->LevelCompleted();
  EXPECT_EQ(GameProgressManager::Level(), 2);
  EXPECT_EQ(Store().GetInt("CurrentLevel", -1), 2);
  Reboot();
  EXPECT_EQ(GameProgressManager::Level(), 2);
  GameProgressManager::Instance()->SetLevel(7);
  EXPECT_EQ(GameProgressManager::Level(), 7);
  EXPECT_EQ(Store().GetInt("CurrentLevel", -1), 7);
}

}  // namespace
