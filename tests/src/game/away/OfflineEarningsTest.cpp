// Time away on a small hospital: a bank, the upgrade tracks (5 a patient, speed 1)
// and the offline earnings, over a settings store on disk whose frame commits run
// as in the game. The wall clock is the test's own; "killing" the game drops the
// store without its last commit, and "starting" it reads back only what reached
// the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/platform/WallClock.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/away/IdleIncomeMeter.hpp"
#include "src/game/away/OfflineEarnings.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using Type = UpgradeManager::UpgradeType;
using PLGameplay::SettingsStoreExtension;

constexpr int64_t kEpoch = 1'800'000'000'000;  // some day in 2027, in milliseconds
constexpr float kRate = 2.0f;                  // stored idle income, money per second
constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

class OfflineEarningsTest : public ::testing::Test {
 protected:
  OfflineEarningsTest() {
    Store().ResetForTests();
    engine::platform::SetWallClock([this] { return now_; });
    std::string error;
    EXPECT_TRUE(Store().Open(dir_.path(), &error)) << error;
  }
  ~OfflineEarningsTest() override {
    world_.reset();
    Store().ResetForTests();
    engine::platform::SetWallClock(nullptr);
  }

  // What an earlier run left in the store: a balance, a rate and (maybe) a mark.
  void Stored(int64_t money, std::optional<int64_t> mark) {
    SettingsStoreExtension::SetLong("Bank", money);
    Store().SetFloat(OfflineEarnings::KEY_RATE, kRate);
    if (mark) SettingsStoreExtension::SetLong(OfflineEarnings::KEY_MARK, *mark);
    Store().Save();
  }

  // The game starts and runs its first frame, which commits what it wrote unless
  // `commit` is false (the process dies before the end of that frame).
  void StartGame(bool commit = true) {
    world_.reset();
    world_ = std::make_unique<testing_support::TestWorld>();
    // After the reset of process-wide state that the old world made.
    engine::platform::SetWallClock([this] { return now_; });
    if (commit) (*world_)->AddStageWork(engine::FrameStage::EndOfFrame, [] { Store().EndFrame(); });
    auto* upgrades = engine::SceneObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    UpgradeManager::TrackSettings flat;
    flat.benefit = {5.0f, 0.0f};
    for (Type t : {Type::HOSPITAL_SIZE, Type::PRICE}) upgrades->SetTrackSettings(t, flat);
    flat.benefit = {1.0f, 0.0f};
    upgrades->SetTrackSettings(Type::SPEED, flat);
    upgrades->SetTapTuning(0.1f, 0.004f, 1.0f, 2.0f, 10.0f);
    UpgradeManager::Instance();
    earnings_ = engine::SceneObject::Create("OfflineEarnings")->AddComponent<OfflineEarnings>();
    world_->Step();
  }
  // Closed or killed between frames: only what reached the file is read back.
  void Reopen() {
    world_.reset();
    Store().ResetForTests();
    std::string error;
    ASSERT_TRUE(Store().Open(dir_.path(), &error)) << error;
  }

  static int64_t Money() { return PLGameplay::SimpleBank::Instance()->Money(); }
  static int64_t StoredMoney() { return SettingsStoreExtension::GetLong("Bank", -1); }
  static int64_t StoredMark() { return SettingsStoreExtension::GetLong(OfflineEarnings::KEY_MARK, -1); }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::TestWorld> world_;
  OfflineEarnings* earnings_ = nullptr;
  int64_t now_ = kEpoch;
};

TEST_F(OfflineEarningsTest, StartUpPaysTheRateForTheTimeAwayWithinItsLimits) {
  struct Case {
    const char* name;
    std::optional<int64_t> markAgo;  // none: no mark stored yet
    int64_t paid;
  };
  const Case cases[] = {
      {"first run: no mark", std::nullopt, 0},
      {"an hour away", kHour, static_cast<int64_t>(kRate * 3600)},
      {"59 s: too short", 59'000, 0},
      {"60 s: just long enough", kMinute, static_cast<int64_t>(kRate * 60)},
      {"a day away pays the two-hour cap", 24 * kHour, static_cast<int64_t>(kRate * 7200)},
      {"mark in the future (clock set back): nothing", -30 * kMinute, 0},
      {"mark years ahead: nothing, no overflow", -int64_t{20} * 365 * 24 * kHour, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    Stored(1000, c.markAgo ? std::optional<int64_t>(now_ - *c.markAgo) : std::nullopt);
    StartGame();
    EXPECT_EQ(Money(), 1000 + c.paid);
    Reopen();
    EXPECT_EQ(StoredMoney(), 1000 + c.paid);
    EXPECT_EQ(StoredMark(), now_) << "the mark is now, whatever was paid";
  }
}

TEST_F(OfflineEarningsTest, AClockSetBackPaysNothingAndCountsFromTheNewTime) {
  Stored(1000, now_);
  now_ -= kHour;
  StartGame();
  EXPECT_EQ(Money(), 1000);
  Reopen();
  // Half an hour later by the corrected clock: half an hour is paid, not the hour
  // the clock lost nor nothing because the old mark still lies ahead.
  now_ += 30 * kMinute;
  StartGame();
  EXPECT_EQ(Money(), 1000 + static_cast<int64_t>(kRate * 1800));
}

TEST_F(OfflineEarningsTest, AResumeAfterAMinuteOrMorePaysAShorterOneDoesNot) {
  Stored(1000, now_);
  StartGame();
  world_->world().SendApplicationPause(true);
  now_ += 30'000;
  world_->world().SendApplicationPause(false);
  world_->Step();
  EXPECT_EQ(Money(), 1000);
  world_->world().SendApplicationPause(true);
  now_ += 10 * kMinute;
  world_->world().SendApplicationPause(false);
  world_->Step();
  EXPECT_EQ(Money(), 1000 + static_cast<int64_t>(kRate * 600));
}

TEST_F(OfflineEarningsTest, AKillAtAnyMomentNeitherPaysTwiceNorLosesThePayment) {
  const int64_t paid = static_cast<int64_t>(kRate * 3600);
  // Killed right after the frame that paid: reopened, the store holds the payment
  // and the new mark together, and starting again pays nothing more.
  Stored(1000, now_ - kHour);
  StartGame();
  Reopen();
  StartGame();
  EXPECT_EQ(Money(), 1000 + paid);
  Reopen();
  EXPECT_EQ(StoredMoney(), 1000 + paid);

  // Killed inside the frame that paid, before its commit: neither the payment nor
  // the mark reached the file, so the next start pays the same hour, once.
  Store().DeleteAll();
  Stored(1000, now_ - kHour);
  StartGame(/*commit=*/false);
  EXPECT_EQ(Money(), 1000 + paid);
  Reopen();
  EXPECT_EQ(StoredMoney(), 1000);
  StartGame();
  EXPECT_EQ(Money(), 1000 + paid);
  Reopen();
  StartGame();
  EXPECT_EQ(Money(), 1000 + paid);
}

TEST(IdleIncomeMeterTest, TappingOrBuyingSpeedDoesNotChangeTheIdleMeasure) {
  // A hospital curing 0.5 patients per second at speed 1 cures 1 per second at speed 2.
  IdleIncomeMeter meter(60.0f);
  const float dt = 1.0f / 60.0f;
  int frame = 0;
  auto play = [&](float speed, int seconds) {
    for (int i = 0; i < seconds * 60; ++i, ++frame) {
      meter.AddFrame(dt, speed);
      if (frame % static_cast<int>(120 / speed) == 0) meter.AddPatient();
    }
  };
  play(1.0f, 300);
  EXPECT_NEAR(meter.PatientsPerSpeedSecond(), 0.5, 0.02);
  play(2.0f, 20);  // a burst of tapping
  EXPECT_NEAR(meter.PatientsPerSpeedSecond(), 0.5, 0.02);
  play(1.0f, 20);
  EXPECT_NEAR(meter.PatientsPerSpeedSecond(), 0.5, 0.02);

  IdleIncomeMeter seeded(60.0f);
  seeded.Seed(0.5, 1.0f);
  EXPECT_DOUBLE_EQ(seeded.PatientsPerSpeedSecond(), 0.5);
}

}  // namespace
