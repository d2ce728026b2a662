// Half an hour of the real game with a scripted player (four taps a second, the
// cheapest purchase whenever one is affordable, every level-up pressed): nothing
// logs an error, the number of live objects stays bounded, and the books kept here,
// apart from the bank, add up to the balance: starting money + every payment at the
// exit (and at the hospital swap, for the healed patients still on their way out) +
// every level-up reward − every purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/World.hpp"
#include "src/game/flow/GameManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "tests/content/stories/StoryPlayer.hpp"
#include "tests/content/stories/StoryScene.hpp"

// The sanitizer build plays a shorter story (see CMakeLists.txt).
#ifndef HOSPITAL_LONG_STORY_MINUTES
#define HOSPITAL_LONG_STORY_MINUTES 30
#endif

namespace stories {
namespace {

constexpr int kMinutes = HOSPITAL_LONG_STORY_MINUTES;
constexpr int kFramesPerSecond = 60;
constexpr int kSampleEvery = 10 * kFramesPerSecond;
constexpr UpgradeManager::UpgradeType kTracks[] = {UpgradeManager::UpgradeType::HOSPITAL_SIZE,
                                                   UpgradeManager::UpgradeType::PRICE,
                                                   UpgradeManager::UpgradeType::SPEED};

// The books of one game, kept from what the player pressed and what the exit saw.
struct Books {
  int64_t payments = 0;
  int64_t rewards = 0;
  int64_t purchases = 0;
  int patientsPaid = 0;
  int patientsPaidTwice = 0;
  int purchasesMade = 0;
  int levelUps = 0;
  // Presses that bought nothing, and levels that rose without a press.
  int missedPresses = 0;
  int unexplainedRises = 0;
};

using LongStory = StoryScene;

TEST_F(LongStory, HalfAnHourOfPlayAddsUpWithoutAnErrorAndWithBoundedObjects) {
  Start();
  const int64_t startingMoney = GameManager::RegisteredInstance()->StartingMoney();
  ASSERT_EQ(Money(), startingMoney);
  const std::vector<PLGameplay::LevelData>& table = XPManager::Instance()->GetExperience()->levelData;
  ASSERT_FALSE(table.empty());

  Books books;
  std::set<uint64_t> paid;
  exitWitness_->onPatient = [&](Patient& patient) {
    books.payments += static_cast<int32_t>(Upgrades().GetBenefit(UpgradeType::PRICE, false));
    ++books.patientsPaid;
    const engine::ObjectHandle handle = patient.Handle();
    if (!paid.insert(uint64_t{handle.index} << 32 | handle.generation).second) ++books.patientsPaidTwice;
  };

  StoryPlayer player(world(), *input_, 4.0f);
  std::vector<std::size_t> liveObjects;
  double bigHospitalAt = -1;
  const int frames = kMinutes * 60 * kFramesPerSecond;
  for (int frame = 0; frame < frames; ++frame) {
    const StoryPlayer::Presses presses = player.BeforeFrame();
    int32_t levelsBefore[3];
    for (std::size_t i = 0; i < 3; ++i) levelsBefore[i] = Upgrades().GetLevel(kTracks[i]);
    XPManager& xp = *XPManager::Instance();
    const int32_t hospitalLevelBefore = xp.Level();
    const bool levelUpShown = xp.Button()->activeSelf();

    const bool smallHospital = !HospitalManager::RegisteredInstance()->bigHospitalOpened();
    Step();
    if (smallHospital && HospitalManager::RegisteredInstance()->bigHospitalOpened()) {
      const int32_t atSwap = HospitalManager::RegisteredInstance()->patientsPaidAtSwap();
      books.payments += atSwap * static_cast<int32_t>(Upgrades().GetBenefit(UpgradeType::PRICE, false));
      books.patientsPaid += atSwap;
    }

    for (std::size_t i = 0; i < 3; ++i) {
      const int32_t rise = Upgrades().GetLevel(kTracks[i]) - levelsBefore[i];
      const bool pressed = presses.purchase && presses.purchase->type == kTracks[i];
      if (pressed && rise == 1) {
        books.purchases += presses.purchase->price;
        ++books.purchasesMade;
      } else if (pressed) {
        ++books.missedPresses;
      } else if (rise != 0) {
        ++books.unexplainedRises;
      }
    }
    // At the last level a level-up pays its reward again without raising the level.
    const int32_t hospitalLevel = xp.Level();
    const bool atLastLevel = hospitalLevel + 1 >= static_cast<int32_t>(table.size());
    const bool leveledUp = hospitalLevel == hospitalLevelBefore + 1 ||
                           (atLastLevel && presses.levelUp && levelUpShown && !xp.Button()->activeSelf());
    if (leveledUp && presses.levelUp) {
      books.rewards += table[std::min<std::size_t>(static_cast<std::size_t>(hospitalLevel), table.size() - 1)].reward;
      ++books.levelUps;
    } else if (leveledUp || hospitalLevel != hospitalLevelBefore) {
      ++books.unexplainedRises;
    } else if (presses.levelUp) {
      ++books.missedPresses;
    }
    if (bigHospitalAt < 0 && Upgrades().GetLevel(UpgradeType::HOSPITAL_SIZE) >= Upgrades().GetLevelToUnlockWorld())
      bigHospitalAt = Time();
    if (frame % kSampleEvery == 0) liveObjects.push_back(world().LiveObjectCount());
  }

  EXPECT_EQ(ErrorCount(), 0) << Errors();
  EXPECT_EQ(books.missedPresses, 0);
  EXPECT_EQ(books.unexplainedRises, 0);
  EXPECT_EQ(books.patientsPaidTwice, 0);
  EXPECT_EQ(startingMoney + books.payments + books.rewards - books.purchases, Money())
      << books.patientsPaid << " patients paid " << books.payments << ", " << books.levelUps << " rewards "
      << books.rewards << ", " << books.purchasesMade << " purchases " << books.purchases;

  // Objects come and go with patients, pop-ups and effects, and each layout only
  // grows by the rooms it opens: a minute into each layout (the line full, the rooms
  // staffed) sets its reference. A leak per patient, tap or purchase would far exceed it.
  const auto sampleAt = [&](double seconds) {
    const std::size_t i = static_cast<std::size_t>(seconds) / (kSampleEvery / kFramesPerSecond);
    return i < liveObjects.size() ? liveObjects[i] : liveObjects.back();
  };
  const double swap = bigHospitalAt < 0 ? 1e9 : bigHospitalAt;
  const std::size_t smallReference = sampleAt(60);
  const std::size_t bigReference = sampleAt(swap + 60);
  for (std::size_t i = 0; i < liveObjects.size(); ++i) {
    const double at = static_cast<double>(i * kSampleEvery) / kFramesPerSecond;
    if (at < swap) {
      EXPECT_LE(liveObjects[i] * 2, smallReference * 3) << "at " << at << " s";
    } else if (at >= swap + 60) {
      EXPECT_LE(liveObjects[i] * 2, bigReference * 3) << "at " << at << " s";
    }
  }

  // The half hour takes the game through its pacing: purchases, level-ups and the big hospital.
  EXPECT_GT(books.purchasesMade, 0);
  EXPECT_GT(books.levelUps, 0);
  if (kMinutes >= 15) {
    EXPECT_GE(bigHospitalAt, 0.0) << "the big hospital opened";
  }
}

}  // namespace
}  // namespace stories
