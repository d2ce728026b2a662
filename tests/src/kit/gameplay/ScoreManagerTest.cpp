// Score, best score per placement and the best since the app started.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.hpp"
#include "src/kit/gameplay/ScoreManager.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using kit_tests::Store;
using PLGameplay::ScoreManager;

// Checks how the score manager turns plays into best scores, both stored per placement and held
// for the current run. Tests reach it through Manager(), which also hooks up the recorders for the
// two static events on first use. Play() runs one whole play: set a score, then close it. A stored
// best has to be seeded before the first Manager() call, since the manager reads it when it comes
// into being and keeps it in memory.
class ScoreManagerTest : public kit_tests::KitTest {
 protected:
  ScoreManager& Manager() {
    ScoreManager& m = *ScoreManager::Instance();
    // Attaches the recorders once per test. Without the flag each Manager() call would add another
    // pair, and a single change would be recorded several times.
    if (!listening) {
      ScoreManager::ScoreChanged.Add([this](int32_t s) { scores.push_back(s); });
      ScoreManager::PlacementChanged.Add([this] { ++placementChanges; });
      listening = true;
    }
    return m;
  }
  void Play(int32_t score) {
    Manager().SetScore(score);
    // Closes the play: the score is compared with the bests and then goes back to 0 without a
    // ScoreChanged event.
    Manager().UpdateScores();
  }
  bool listening = false;
  std::vector<int32_t> scores;
  int placementChanges = 0;
};

TEST_F(ScoreManagerTest, AddAlwaysSendsSetOnlyOnChange) {
  // AddScore sends even when nothing changes, SetScore does not: adding 7 sends 7, setting 7 is
  // silent, adding 0 sends 7 again, and setting 9 sends 9.
  Manager().AddScore(7);
  Manager().SetScore(7);
  Manager().AddScore(0);
  Manager().SetScore(9);
  EXPECT_EQ(scores, (std::vector<int32_t>{7, 7, 9}));
  EXPECT_EQ(Manager().Score(), 9);
}

struct PlayCase {
  int32_t storedBest;
  int32_t finalScore;
  int32_t bestAfter;
  bool stored;
};

class ScoreManagerPlay : public ScoreManagerTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ScoreManagerPlay, ClosingAPlayRecordsOnlyAStrictlyHigherBest) {
  Store().SetInt("bestScoreDetaulf", GetParam().storedBest);
  Play(GetParam().finalScore);
  EXPECT_EQ(Manager().BestScore(), GetParam().bestAfter);
  EXPECT_EQ(Store().GetInt("bestScoreDetaulf"), GetParam().bestAfter);
  EXPECT_EQ(Manager().Score(), 0);
  EXPECT_EQ(scores.size(), 1u) << "only SetScore sent; closing the play sends nothing";
}

// Against a stored 10, a final 12 becomes the new best, while 10 and 3 leave it alone; against 0,
// a score of 1 is enough.
INSTANTIATE_TEST_SUITE_P(Plays, ScoreManagerPlay,
                         ::testing::Values(PlayCase{10, 10, 10, false}, PlayCase{10, 12, 12, true},
                                           PlayCase{10, 3, 10, false}, PlayCase{0, 1, 1, true}));

TEST_F(ScoreManagerTest, TheSessionBestFollowsThePlaysOfThisRun) {
  Store().SetInt("bestScoreDetaulf", 10);
  Play(12);
  EXPECT_EQ(Manager().BestSessionScore(), 12);
  Play(11);
  EXPECT_EQ(Manager().BestSessionScore(), 12);
  EXPECT_EQ(Manager().BestScore(), 12);
}

TEST_F(ScoreManagerTest, EqualingTheStoredBestStoresNothing) {
  Store().SetInt("bestScoreDetaulf", 10);
  Play(10);
  // The key is removed as a probe: an equal score leaves the value unchanged, so a needless write
  // would otherwise go unnoticed. Here it would bring the key back.
  Store().DeleteKey("bestScoreDetaulf");
  Play(10);
  EXPECT_FALSE(Store().HasKey("bestScoreDetaulf"));
}

TEST_F(ScoreManagerTest, ChangingPlacementReloadsQuietlyAndAnnounces) {
  Store().SetInt("bestScoreDetaulf", 10);
  Store().SetInt("bestScorehard", 30);
  Manager().AddScore(5);
  // Forgets the 5 sent by AddScore, so that anything recorded from here on comes from the
  // placement change.
  scores.clear();
  Manager().ChangePlacement("hard");
  EXPECT_EQ(Manager().Score(), 0);
  EXPECT_TRUE(scores.empty()) << "the reset score is not sent";
  EXPECT_EQ(placementChanges, 1);
  EXPECT_EQ(Manager().BestScore(), 30);
  EXPECT_EQ(Manager().GetBestScore(), 30);
  EXPECT_EQ(Manager().GetBestScore("hard"), 30);
  // "Detaulf" is no longer the current placement, yet its best can still be asked for by name; a
  // name with nothing stored gives 0.
  EXPECT_EQ(Manager().GetBestScore("Detaulf"), 10);
  EXPECT_EQ(Manager().GetBestScore("unknown"), 0);
}

TEST_F(ScoreManagerTest, TheSamePlacementAgainChangesNothing) {
  Manager().AddScore(5);
  Manager().ChangePlacement("Detaulf");
  EXPECT_EQ(Manager().Score(), 5);
  EXPECT_EQ(placementChanges, 0);
}

TEST_F(ScoreManagerTest, SessionBestsAreKeptPerPlacementButNeverStored) {
  Play(8);
  Manager().ChangePlacement("hard");
  // The new placement starts with its own session best of 0, and the 8 is found again on switching
  // back. After the reboot only the stored best of 8 is left.
  EXPECT_EQ(Manager().BestSessionScore(), 0);
  Play(3);
  Manager().ChangePlacement("Detaulf");
  EXPECT_EQ(Manager().BestSessionScore(), 8);
  Reboot();
  EXPECT_EQ(Manager().BestSessionScore(), 0);
  EXPECT_EQ(Manager().BestScore(), 8);
}

TEST_F(ScoreManagerTest, AnEmptyPlacementIsRefused) {
  engine::LogCapture log;
  Manager().ChangePlacement("");
  EXPECT_EQ(Manager().Placement(), "Detaulf");
  EXPECT_EQ(placementChanges, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ScoreManagerTest, TheBestInMemoryIsWhatGetBestScoreReadsForTheCurrentPlacement) {
  // Called just for its effect: it creates the manager while the store is empty, so the best held
  // in memory is 0 before 50 is written.
  Manager();
  Store().SetInt("bestScoreDetaulf", 50);
  EXPECT_EQ(Manager().GetBestScore(), 0) << "loaded before the store changed";
  EXPECT_EQ(Manager().GetBestScore("Detaulf"), 0);
}

}  // namespace
