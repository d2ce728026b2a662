// The upgrade tracks: price and benefit curves, stored levels, caps, buying a level
// (sound, purchase, stored level, events), and the income of a cured patient.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "tests/src/game/economy/UpgradeFixture.hpp"

namespace {

using upgrade_tests::Store;
using upgrade_tests::Type;
using upgrade_tests::UpgradeTest;
using Event = std::pair<char, std::pair<Type, int32_t>>;

// Checks UpgradeManager against the settings store, the bank and the experience manager it works
// with. Tests put a level straight into the store, then read cost, benefit or cap, since the
// manager derives them from the stored level and the settings of the track. UpgradeBuying records
// the events of a purchase in one list so that their order can be compared, and IncomeTest adds an
// XPManager because a cured patient pays experience as well as money. CurveCase holds one point on
// the curves: a track, a level and the expected cost and benefit.
struct CurveCase {
  Type type;
  int32_t level;
  int64_t cost;
  float benefit;
};

// Joins the economy fixture with the parameter interface, so each CurveCase runs in its own fresh
// world and store.
class UpgradeCurves : public UpgradeTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(UpgradeCurves, CostGrowsWithTheSquareAndBenefitLinearly) {
  UpgradeManager& upgrades = Manager();
  // At level 3 the cost is 10 + 2.5 * 9 = 32.5, read as 32, and the benefit 5 + 1.5 * 3 = 9.5.
  // Level 0 costs 10 but has the benefit of level 1, 6.5. A negative level is not clamped: -2
  // costs 10 + 2.5 * 4 = 20 and its benefit is 5 - 3 = 2.
  SetLevel(GetParam().type, GetParam().level);
  EXPECT_EQ(upgrades.GetCost(GetParam().type), GetParam().cost);
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(GetParam().type, false), GetParam().benefit);
}

// Cost 10 + 2.5 L² truncated; benefit 5 + 1.5 L with levels 0 and 1 alike.
INSTANTIATE_TEST_SUITE_P(
    EveryTrack, UpgradeCurves,
    ::testing::Values(CurveCase{Type::HOSPITAL_SIZE, 0, 10, 6.5f}, CurveCase{Type::HOSPITAL_SIZE, 1, 12, 6.5f},
                      CurveCase{Type::HOSPITAL_SIZE, 3, 32, 9.5f}, CurveCase{Type::PRICE, 3, 32, 9.5f},
                      CurveCase{Type::PRICE, 10, 260, 20.0f}, CurveCase{Type::SPEED, 2, 20, 8.0f},
                      CurveCase{Type::SPEED, 3, 32, 9.5f}, CurveCase{Type::PRICE, -2, 20, 2.0f}));

TEST_F(UpgradeTest, LevelFollowsEveryStoreChangeMadeBehindItsBack) {
  // Levels are kept between reads; whoever changes the store, the next read sees it.
  UpgradeManager& upgrades = Manager();
  const std::string key = UpgradeManager::LevelKey(Type::SPEED);
  // Each step below changes the level by another route: a new number, a value of another type, a
  // new default, a deleted key and an emptied store. A level kept from an earlier read must not
  // survive any of them.
  SetLevel(Type::SPEED, 4);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 4);
  Store().SetInt(key, 7);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 7);
  Store().SetString(key, "not a number");
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 0) << "a value of another type reads as the default";
  // The key still holds the text here, so the read falls back to the default, which is now 2. The
  // first argument is the unlock level and plays no part.
  upgrades.SetLevels(0, 2);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 2) << "a new default counts at once";
  Store().SetInt(key, 5);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 5);
  Store().DeleteKey(key);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 2);
  Store().SetInt(key, 9);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 9);
  // Clearing the whole store names no single key, yet the kept 9 must be dropped just as after
  // DeleteKey().
  Store().DeleteAll();
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 2);
}

TEST_F(UpgradeTest, EachTrackReadsItsOwnSettings) {
  UpgradeManager& upgrades = Manager();
  // At level 3 these settings give 100 + 4 * 9 = 136 and 2 + 0.5 * 3 = 3.5, both different from
  // the fixture's 32 and 9.5, so a mix-up between tracks would show.
  upgrades.SetTrackSettings(Type::PRICE, Track(100, 4, 2, 0.5f));
  SetLevel(Type::PRICE, 3);
  SetLevel(Type::SPEED, 3);
  EXPECT_EQ(upgrades.GetCost(Type::PRICE), 136);
  EXPECT_FLOAT_EQ(upgrades.GetBenefit(Type::PRICE, false), 3.5f);
  EXPECT_EQ(upgrades.GetCost(Type::SPEED), 32) << "the other tracks keep theirs";
  EXPECT_FLOAT_EQ(upgrades.GetStartingCost(Type::PRICE), 100);
  EXPECT_FLOAT_EQ(upgrades.GetMultiplier(Type::PRICE), 4);
  EXPECT_FLOAT_EQ(upgrades.GetStartingBenefit(Type::PRICE), 2);
  EXPECT_FLOAT_EQ(upgrades.GetBenefitMult(Type::PRICE), 0.5f);
}

TEST_F(UpgradeTest, CostIsTruncatedTowardZeroAndFollowsFloatArithmetic) {
  UpgradeManager& upgrades = Manager();
  upgrades.SetTrackSettings(Type::PRICE, Track(-10.75f, 0.1f, 0, 0));
  SetLevel(Type::PRICE, 3);
  EXPECT_EQ(upgrades.GetCost(Type::PRICE), -9) << "-10.75 + 0.9 = -9.85 truncates toward zero";
  upgrades.SetTrackSettings(Type::PRICE, Track(0.1f, 0.7f, 0, 0));
  SetLevel(Type::PRICE, 1000);
  // The expected value repeats the formula in float, so it carries the same rounding as the price.
  // Working it out in another precision could end on a different integer.
  EXPECT_EQ(upgrades.GetCost(Type::PRICE), static_cast<int64_t>(0.1f + 0.7f * 1000000.0f));
}

TEST_F(UpgradeTest, VeryHighLevelsStillCostMoreNotLess) {
  UpgradeManager& upgrades = Manager();
  // 50000 squared is 2,500,000,000, above the 32-bit signed limit of 2,147,483,647, so the square
  // has to be formed in a wider type or the price would be wrong.
  SetLevel(Type::SPEED, 50000);  // its square no longer fits 32 bits
  EXPECT_EQ(upgrades.GetCost(Type::SPEED), static_cast<int64_t>(10.0f + 2.5f * static_cast<float>(2500000000LL)));
  // 1e30 times 2.5e9 is beyond the range of float and becomes infinity. Converting such a value to
  // an integer is undefined in C++, so the limit must be applied before the conversion.
  upgrades.SetTrackSettings(Type::SPEED, Track(1e30f, 1e30f, 0, 0));
  EXPECT_EQ(upgrades.GetCost(Type::SPEED), INT64_MAX) << "a price beyond 64 bits stops at the limit";
}

TEST_F(UpgradeTest, LevelsAreStoredPerTrackAndReadAfresh) {
  UpgradeManager& upgrades = Manager();
  // The keys are spelled out because saved levels are found by these exact strings; a changed key
  // would make existing progress read as the default level.
  EXPECT_EQ(UpgradeManager::LevelKey(Type::HOSPITAL_SIZE), "levelHOSPITAL_SIZE");
  EXPECT_EQ(UpgradeManager::LevelKey(Type::PRICE), "levelPRICE");
  EXPECT_EQ(UpgradeManager::LevelKey(Type::SPEED), "levelSPEED");
  upgrades.SetLevels(3, /*defaultLevel=*/1);
  EXPECT_EQ(upgrades.GetLevel(Type::PRICE), 1) << "a track never stored starts at the default level";
  EXPECT_FALSE(Store().HasKey("levelPRICE")) << "reading stores nothing";
  Store().SetInt("levelPRICE", 7);
  EXPECT_EQ(upgrades.GetLevel(Type::PRICE), 7);
  EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 1);
}

TEST_F(UpgradeTest, LevelCapAppliesOnlyToCappedTracks) {
  UpgradeManager& upgrades = Manager();
  // With a cap of 4, level 3 is still free, while 4 and the stored 6 both count as capped. The
  // test is therefore at or above the cap, not equality.
  upgrades.SetTrackSettings(Type::PRICE, Track(10, 2.5f, 5, 1.5f, /*capped=*/true, /*cap=*/4));
  upgrades.SetTrackSettings(Type::SPEED, Track(10, 2.5f, 5, 1.5f, /*capped=*/false, /*cap=*/0));
  SetLevel(Type::PRICE, 3);
  SetLevel(Type::SPEED, 9);
  EXPECT_FALSE(upgrades.IsAtLevelCap(Type::PRICE));
  EXPECT_FALSE(upgrades.IsAtLevelCap(Type::SPEED)) << "uncapped, whatever levelCap holds";
  SetLevel(Type::PRICE, 4);
  EXPECT_TRUE(upgrades.IsAtLevelCap(Type::PRICE));
  SetLevel(Type::PRICE, 6);
  EXPECT_TRUE(upgrades.IsAtLevelCap(Type::PRICE));
}

TEST_F(UpgradeTest, ValueOutsideTheEnumHasNoParametersAndNoCap) {
  UpgradeManager& upgrades = Manager();
  // A value with no track must fall back to zeros and no cap instead of reading settings that do
  // not exist. Its key is built from the number, so it cannot collide with the key of a real
  // track.
  const auto unknown = static_cast<Type>(7);
  EXPECT_EQ(UpgradeManager::LevelKey(unknown), "level7");
  EXPECT_EQ(upgrades.GetCost(unknown), 0);
  EXPECT_EQ(upgrades.GetBenefit(unknown, true), 0.0f);
  EXPECT_FALSE(upgrades.IsAtLevelCap(unknown));
  EXPECT_EQ(upgrades.GetStartingCost(unknown), 0.0f);
}

TEST_F(UpgradeTest, AffordableWhenTheBalanceCoversThePrice) {
  UpgradeManager& upgrades = Manager();
  SetLevel(Type::PRICE, 3);  // costs 32
  // A balance equal to the price is enough; one unit less is not.
  Bank(32);
  EXPECT_TRUE(upgrades.CanAfford(Type::PRICE));
  Bank(31);
  EXPECT_FALSE(upgrades.CanAfford(Type::PRICE));
}

// Records what a purchase announces: upgrades as 'U', unlocks as 'W', and each balance the bank
// reports.
class UpgradeBuying : public UpgradeTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the store and prepares the audio that
    // Upgrade() uses for its sound.
    UpgradeTest::SetUp();
    UpgradeManager::Upgraded.Add([this](Type t, int32_t level) {
      events.push_back({'U', {t, level}});
      // Reading the level inside the handler shows what a subscriber would see at that moment,
      // which a check after Upgrade() could not tell.
      seenLevel = UpgradeManager::Instance()->GetLevel(t);
    });
    UpgradeManager::NewWorldUnlocked.Add([this](Type t, int32_t level) { events.push_back({'W', {t, level}}); });
    PLGameplay::SimpleBank::MoneyValueChanged.Add([this](int64_t money) { balances.push_back(money); });
  }
  std::vector<Event> events;
  std::vector<int64_t> balances;
  // Starts at -1, so a handler that never ran cannot pass for one that saw a real level.
  int32_t seenLevel = -1;
};

TEST_F(UpgradeBuying, UpgradePlaysPopTakesTheMoneyAndStoresTheLevelBeforeTheEvent) {
  UpgradeManager& upgrades = Manager();
  SetLevel(Type::PRICE, 3);
  PLGameplay::SimpleBank& bank = Bank(100);
  // Drops anything announced while the opening balance was set, leaving only what the purchase
  // reports.
  balances.clear();
  // Level 3 costs 32, so 100 becomes 68. The next price, at level 4, is 10 + 2.5 * 16 = 50.
  upgrades.Upgrade(Type::PRICE);
  EXPECT_EQ(bank.Money(), 68);
  EXPECT_EQ(balances, std::vector<int64_t>{68});
  EXPECT_EQ(Store().GetInt("levelPRICE"), 4);
  EXPECT_EQ(events, (std::vector<Event>{{'U', {Type::PRICE, 4}}}));
  EXPECT_EQ(seenLevel, 4) << "a subscriber sees the upgraded track";
  ASSERT_NE(MainChannel(), nullptr);
  EXPECT_TRUE(MainChannel()->isPlaying());
  EXPECT_EQ(MainChannel()->clip(), sounds.sounds->Pop.audioClip);
  EXPECT_EQ(upgrades.GetCost(Type::PRICE), 50);
}

TEST_F(UpgradeBuying, RefusedPurchaseRaisesNothingAndFiresNothing) {
  UpgradeManager& upgrades = Manager();
  SetLevel(Type::HOSPITAL_SIZE, 2);  // costs 20; the next level would unlock the big hospital
  // One short of 10 + 2.5 * 4 = 20, so the bank refuses and neither the level nor the balance may
  // move.
  PLGameplay::SimpleBank& bank = Bank(19);
  balances.clear();
  upgrades.Upgrade(Type::HOSPITAL_SIZE);
  EXPECT_EQ(bank.Money(), 19);
  EXPECT_TRUE(balances.empty());
  EXPECT_EQ(upgrades.GetLevel(Type::HOSPITAL_SIZE), 2);
  EXPECT_TRUE(events.empty());
  ASSERT_NE(MainChannel(), nullptr);
  EXPECT_TRUE(MainChannel()->isPlaying()) << "the sound plays before the purchase is tried";
}

TEST_F(UpgradeBuying, UnlockLevelFiresNewWorldUnlockedOnceBeforeUpgraded) {
  UpgradeManager& upgrades = Manager();
  SetLevel(Type::HOSPITAL_SIZE, 2);
  Bank(1000);
  // The first purchase goes from 2 to 3, the unlock level set by Manager(), and fires both events.
  // The second goes from 3 to 4 and fires only 'U', so being past the unlock level does not
  // announce it again.
  upgrades.Upgrade(Type::HOSPITAL_SIZE);
  upgrades.Upgrade(Type::HOSPITAL_SIZE);
  EXPECT_EQ(events, (std::vector<Event>{{'W', {Type::HOSPITAL_SIZE, 3}},
                                        {'U', {Type::HOSPITAL_SIZE, 3}},
                                        {'U', {Type::HOSPITAL_SIZE, 4}}}));
}

TEST_F(UpgradeBuying, OtherTracksReachingTheUnlockLevelUnlockNothing) {
  UpgradeManager& upgrades = Manager();
  SetLevel(Type::PRICE, 2);
  SetLevel(Type::SPEED, 2);
  Bank(1000);
  // Both tracks go from 2 to 3, the level that unlocks the new world on HOSPITAL_SIZE; the unlock
  // depends on the track as well as the level.
  upgrades.Upgrade(Type::PRICE);
  upgrades.Upgrade(Type::SPEED);
  EXPECT_EQ(events, (std::vector<Event>{{'U', {Type::PRICE, 3}}, {'U', {Type::SPEED, 3}}}));
}

TEST_F(UpgradeBuying, FirstUpgradeOfANeverStoredTrackStartsFromTheDefaultLevel) {
  UpgradeManager& upgrades = Manager();
  upgrades.SetLevels(3, /*defaultLevel=*/1);
  PLGameplay::SimpleBank& bank = Bank(100);
  // Nothing is stored for this track, so both the price and the new level must start from the
  // default of 1. The cost of 12.5 is cut to 12 and the stored result is 2.
  upgrades.Upgrade(Type::SPEED);
  EXPECT_EQ(bank.Money(), 88) << "level 1 costs 12";
  EXPECT_EQ(Store().GetInt("levelSPEED"), 2);
}

// Adds an experience manager to the economy fixture, so that cures can pay experience and
// level-ups can pay rewards.
class IncomeTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    engine::SceneObject* holder = engine::SceneObject::Create("XPManager");
    auto* xp = holder->AddComponent<XPManager>();
    auto table = std::make_shared<PLGameplay::ExpData>();
    // Each entry is a target followed by a reward. Data, mode and button are all set before any
    // test calls XPManager::Instance(), whose first call runs the set-up.
    table->levelData = {{100, 40}, {250, 60}};
    xp->SetXPData(std::move(table));
    xp->SetAccumulativeXP(false);
    xp->SetButton(engine::SceneObject::Create("LevelUpButton"));
  }
};

TEST_F(IncomeTest, CuredPatientPaysThePriceBenefitTruncatedAsMoneyAndExperience) {
  UpgradeManager& upgrades = Manager();
  SetLevel(Type::PRICE, 3);  // benefit 9.5
  PLGameplay::SimpleBank& bank = Bank(10);
  // Each cure cuts 9.5 to 9 before paying, so two cures bring 18 and the balance goes from 10 to
  // 28. Cutting the sum instead would give 19.
  upgrades.HandlePatientCured();
  upgrades.HandlePatientCured();
  EXPECT_EQ(bank.Money(), 28);
  EXPECT_EQ(Store().GetString("Bank"), "28");
  EXPECT_EQ(XPManager::Instance()->CurrentXP(), 18);
  EXPECT_EQ(Store().GetInt("CURRENT_XP"), 18);
}

TEST_F(IncomeTest, NegativePriceBenefitIsTruncatedTowardZero) {
  UpgradeManager& upgrades = Manager();
  // -4.2 + 1.5 = -2.7 is cut to -2, so the bank falls from 10 to 8. Rounding down would take 3.
  upgrades.SetTrackSettings(Type::PRICE, Track(0, 0, -4.2f, 1.5f));  // -2.7 at level 1
  PLGameplay::SimpleBank& bank = Bank(10);
  upgrades.HandlePatientCured();
  EXPECT_EQ(bank.Money(), 8);
  EXPECT_EQ(XPManager::Instance()->CurrentXP(), -2);
}

TEST_F(IncomeTest, LevelUpRewardIsPaidIntoTheBankWhileTheManagerLives) {
  UpgradeManager& upgrades = Manager();
  PLGameplay::SimpleBank& bank = Bank(5);
  // 100 meets the first target, and the press moves to level 1, whose reward is 60: 5 + 60 = 65.
  XPManager::Instance()->GiveXP(100);
  XPManager::Instance()->OnLevelUpPressed();
  EXPECT_EQ(bank.Money(), 65) << "the reward of level 1";
  PLGameplay::ExperienceManager::SendLevelUpEvent(7, 100);
  EXPECT_EQ(bank.Money(), 165) << "the level argument is not used";
  // The event is static and outlives the manager, so the manager has to unsubscribe when
  // destroyed; otherwise the next event would call into a dead object.
  world->Destroy(upgrades.sceneObject());
  world.Step();
  PLGameplay::ExperienceManager::SendLevelUpEvent(2, 100);
  EXPECT_EQ(bank.Money(), 165) << "a destroyed manager no longer listens";
  EXPECT_FALSE(PLGameplay::ExperienceManager::LevelUp.HasListeners());
}

TEST_F(UpgradeTest, CreationSubscribesButRegistersOnlyOnTheFirstInstanceRead) {
  // Built by hand because Manager() calls Instance() itself and would hide the state before
  // registration.
  engine::SceneObject* holder = engine::SceneObject::Create("UpgradeManager");
  holder->AddComponent<UpgradeManager>();
  EXPECT_FALSE(UpgradeManager::IsInitialized());
  EXPECT_EQ(UpgradeManager::RegisteredInstance(), nullptr);
  EXPECT_TRUE(PLGameplay::ExperienceManager::LevelUp.HasListeners());
  EXPECT_NE(UpgradeManager::Instance(), nullptr);
  EXPECT_TRUE(UpgradeManager::IsInitialized());
}

}  // namespace
