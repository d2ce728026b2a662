// The score widget on its three screens: texts, best-score markers, the
// new-record sound and closing the play.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/Text.hpp"
#include "src/kit/gameplay/ScoreManager.hpp"
#include "src/kit/gameplay/ScoreWidget.hpp"
#include "tests/src/kit/gameplay/KitAudio.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using engine::SceneObject;
using kit_tests::Store;
using PLGameplay::ScoreManager;

// Loads a score widget from JSON on the start (0), game (1) or game-over (2) screen and checks
// what its first frame does to labels, marker objects, audio and the score manager. SetUp leaves a
// best of 10 and a session best of 8, so a test's score can fall below, between or above the two.
// Tests set the score before loading a game-over widget, because that widget closes the play
// during its first frame and resets the score to 0.
class ScoreWidgetTest : public kit_tests::KitTest {
 protected:
  // Stored best 10 and, from an earlier play of this run, a session best of 8.
  void SetUp() override {
    KitTest::SetUp();
    // Has to come before the first Manager() call, which loads the best into memory.
    Store().SetInt("bestScoreDetaulf", 10);
    if (withAudio) audio.emplace();
    // A play of 8 does not beat the stored 10, so it sets just the session best and leaves the
    // score at 0.
    Manager().SetScore(8);
    Manager().UpdateScores();
  }
  ScoreManager& Manager() { return *ScoreManager::Instance(); }
  // The field references are resolved through the "id" values in the same JSON, while the helpers
  // below find children by "name". One frame is stepped before returning because the widget writes
  // nothing until then.
  SceneObject* Widget(int where, bool useUpdatedRecords = false) {
    std::string json = R"({"name": "Scores", "components": [{"type": "PLGameplay.ScoreWidget", "fields": {
        "m_where": )" + std::to_string(where) + R"(, "m_suffix": " pts",
        "m_useUpdatedRecords": )" + (useUpdatedRecords ? "true" : "false") + R"(,
        "m_score": {"ref": "s"}, "m_bestScore": {"ref": "b"}, "m_sessionBestScore": {"ref": "t"},
        "m_bestTag": {"ref": "best"}, "m_dailyBestTag": {"ref": "daily"},
        "m_toDisableOnBest": [{"ref": "o1"}], "m_toDisableOnSessionBest": [{"ref": "o2"}]}}],
      "children": [{"name": "Score", "components": [{"type": "UI.Text", "id": "s"}]},
                   {"name": "Best", "components": [{"type": "UI.Text", "id": "b"}]},
                   {"name": "Session", "components": [{"type": "UI.Text", "id": "t"}]},
                   {"name": "BestTag", "id": "best"}, {"name": "DailyTag", "id": "daily"},
                   {"name": "HideOnBest", "id": "o1"}, {"name": "HideOnSessionBest", "id": "o2"}]})";
    SceneObject* w = Load(json.c_str());
    Step();
    return w;
  }
  static std::string Text(SceneObject* w, const char* child) {
    return w->Find(child)->GetComponent<engine::Text>()->text();
  }
  static bool Active(SceneObject* w, const char* child) { return w->Find(child)->activeSelf(); }
  bool withAudio = true;
  std::optional<kit_tests::KitAudio> audio;
};

struct GameOverCase {
  const char* name;
  int32_t score;
  bool useUpdatedRecords;
  // Expected active states of the tags and of the objects to hide: the two `Shown` flags are true
  // when the object stays visible.
  bool bestTag, dailyTag, hideOnBestShown, hideOnSessionBestShown, newRecordSound;
  int32_t bestAfter;
};

class ScoreWidgetGameOver : public ScoreWidgetTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(ScoreWidgetGameOver, PicksMarkersWritesTheOldValuesAndClosesThePlay) {
  const GameOverCase& c = GetParam();
  Manager().SetScore(c.score);
  SceneObject* w = Widget(2, c.useUpdatedRecords);
  EXPECT_EQ(Active(w, "BestTag"), c.bestTag);
  EXPECT_EQ(Active(w, "DailyTag"), c.dailyTag);
  EXPECT_EQ(Active(w, "HideOnBest"), c.hideOnBestShown);
  EXPECT_EQ(Active(w, "HideOnSessionBest"), c.hideOnSessionBestShown);
  // Without a new record the expectation is a null pointer, meaning that no sound at all is
  // playing.
  EXPECT_EQ(audio->TakePlaying(), c.newRecordSound ? audio->NewRecord() : nullptr);
  EXPECT_EQ(Text(w, "Score"), std::to_string(c.score) + " pts");
  // The labels keep 10 and 8 even when the manager already holds 12, so the player sees what was
  // beaten.
  EXPECT_EQ(Text(w, "Best"), "10 pts") << "the values before the update";
  EXPECT_EQ(Text(w, "Session"), "8 pts");
  EXPECT_EQ(Manager().BestScore(), c.bestAfter);
  EXPECT_EQ(Store().GetInt("bestScoreDetaulf"), c.bestAfter);
  EXPECT_EQ(Manager().Score(), 0);
}

// Only the higher marker is picked. 12 beats both 10 and 8, so the best tag shows alone, though
// both hide lists apply. 9 beats just the session best of 8, giving the daily tag. 10 merely
// equals the best and is treated like 9, and 8 equals the session best and earns nothing.
INSTANTIATE_TEST_SUITE_P(
    Plays, ScoreWidgetGameOver,
    ::testing::Values(GameOverCase{"NewBest", 12, false, true, false, false, false, true, 12},
                      GameOverCase{"NewBestUpdatedFirst", 12, true, true, false, false, false, true, 12},
                      GameOverCase{"SessionBestOnly", 9, false, false, true, true, false, false, 10},
                      GameOverCase{"EqualToBest", 10, false, false, true, true, false, false, 10},
                      GameOverCase{"EqualToSessionBest", 8, true, false, false, true, true, false, 10},
                      GameOverCase{"Low", 5, false, false, false, true, true, false, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreWidgetTest, ShowingTheGameOverScreenAgainClosesThePlayAgain) {
  Manager().SetScore(12);
  SceneObject* w = Widget(2);
  // Discards the record sound of the first showing, so the last check hears just the second one.
  audio->TakePlaying();
  w->SetActive(false);
  // Enabling the widget again runs the game-over work on the score of 0 left by the first close.
  // It beats nothing, and the labels now show the 12 that was recorded then.
  w->SetActive(true);
  EXPECT_FALSE(Active(w, "BestTag"));
  EXPECT_FALSE(Active(w, "DailyTag"));
  EXPECT_EQ(Text(w, "Score"), "0 pts");
  EXPECT_EQ(Text(w, "Best"), "12 pts");
  EXPECT_EQ(Text(w, "Session"), "12 pts");
  EXPECT_EQ(audio->TakePlaying(), nullptr);
}

TEST_F(ScoreWidgetTest, TheGameScreenFollowsTheScore) {
  SceneObject* w = Widget(1);
  EXPECT_EQ(Text(w, "Score"), "0 pts");
  EXPECT_EQ(Text(w, "Best"), "10 pts");
  EXPECT_EQ(Text(w, "Session"), "8 pts");
  // No frame is stepped before the next check: the label is rewritten inside the score event
  // itself.
  Manager().AddScore(3);
  EXPECT_EQ(Text(w, "Score"), "3 pts");
}

TEST_F(ScoreWidgetTest, TheStartScreenDoesNotFollowTheScoreButFollowsThePlacement) {
  Store().SetInt("bestScorehard", 40);
  SceneObject* w = Widget(0);
  Manager().AddScore(3);
  EXPECT_EQ(Text(w, "Score"), "0 pts");
  // The placement event rewrites the labels at once, with the best of 40 loaded for "hard" and a
  // session best that starts at 0.
  Manager().ChangePlacement("hard");
  EXPECT_EQ(Text(w, "Best"), "40 pts");
  EXPECT_EQ(Text(w, "Session"), "0 pts");
}

TEST_F(ScoreWidgetTest, NothingIsWrittenBeforeTheFirstFrame) {
  // No suffix is given here, so the text is a bare "0" once the first frame has run.
  SceneObject* w = Load(R"({"name": "Scores", "components": [{"type": "PLGameplay.ScoreWidget", "fields": {
      "m_where": 1, "m_score": {"ref": "s"}}}],
    "children": [{"name": "Score", "components": [{"type": "UI.Text", "id": "s"}]}]})");
  EXPECT_EQ(Text(w, "Score"), "");
  Step();
  EXPECT_EQ(Text(w, "Score"), "0");
}

TEST_F(ScoreWidgetTest, AWidgetWithoutLabelsOrMarkersStillClosesThePlay) {
  Manager().SetScore(12);
  Load(R"({"name": "Bare", "components": [{"type": "PLGameplay.ScoreWidget", "fields": {"m_where": 2}}]})");
  Step();
  // Closing the play does not depend on any label or marker being assigned.
  EXPECT_EQ(Manager().BestScore(), 12);
  EXPECT_EQ(audio->TakePlaying(), nullptr) << "the record sound belongs to the best marker";
}

TEST_F(ScoreWidgetTest, ADestroyedWidgetStopsListening) {
  SceneObject* w = Widget(1);
  W().Destroy(w);
  Step();
  // This fixture adds no listeners of its own to these events, so any that remained would belong
  // to the widget.
  EXPECT_FALSE(ScoreManager::ScoreChanged.HasListeners());
  EXPECT_FALSE(ScoreManager::PlacementChanged.HasListeners());
}

class ScoreWidgetWithoutAudioTest : public ScoreWidgetTest {
 protected:
  void SetUp() override {
    // Must be set before the base SetUp, which reads it to decide whether to create the audio.
    // `audio` stays empty in these tests and must not be dereferenced.
    withAudio = false;
    ScoreWidgetTest::SetUp();
  }
};

TEST_F(ScoreWidgetWithoutAudioTest, ANewBestBeforeStartUpIsMarkedSilently) {
  Manager().SetScore(12);
  SceneObject* w = Widget(2);
  EXPECT_TRUE(Active(w, "BestTag"));
}

}  // namespace
