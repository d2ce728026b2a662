/*
 * Tracks a running score against two records of the current placement, one in the settings store
 * and one in a map that lives as long as the manager. AddScore and SetScore move only the running
 * score; the records are raised when UpdateScores closes the play. A caller that wants to compare
 * the finished score with the old records must read all three before that call.
 */
#include "src/kit/gameplay/ScoreManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/kit/bank/SaturatingMath.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ScoreManager, "PLGameplay.ScoreManager")

namespace {
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 ScoreManager::ScoreChanged.Clear();
                                 ScoreManager::PlacementChanged.Clear();
                               }),
                               true);

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

std::string ScoreManager::BestScoreKey(std::string_view placement) const {
  std::string key(BEST_SCORE);
  key += placement;
  return key;
}

void ScoreManager::InternalInit() {
  m_score = 0;
  auto it = m_sessionScoreSave.find(m_scorePlacement);
  m_bestSessionScore = it != m_sessionScoreSave.end() ? it->second : 0;
  m_bestScore = Store().GetInt(BestScoreKey(m_scorePlacement), 0);
}

void ScoreManager::AddScore(int32_t addScore) {
  // The event goes out even when the sum is unchanged, for example after adding 0, unlike in
  // SetScore.
  m_score = SaturatingAdd(m_score, addScore);
  SendScoreChangedEvent(m_score);
}

void ScoreManager::SetScore(int32_t newScore) {
  if (newScore == m_score) return;
  m_score = newScore;
  SendScoreChangedEvent(newScore);
}

void ScoreManager::UpdateScores() {
  // The two records are judged separately: a score of 120 against a best of 150 and a session best
  // of 100 raises only the session best.
  if (m_score > m_bestScore) {
    m_bestScore = m_score;
    Store().SetInt(BestScoreKey(m_scorePlacement), m_bestScore);
  }
  if (m_score > m_bestSessionScore) {
    m_bestSessionScore = m_score;
    m_sessionScoreSave[m_scorePlacement] = m_bestSessionScore;
  }
  // This reset sends no ScoreChanged, so listeners keep the last value they were given.
  m_score = 0;
}

void ScoreManager::ChangePlacement(const std::string& newPlacement) {
  if (newPlacement.empty()) {
    engine::Log::Error(name(), "a score placement needs a name");
    return;
  }
  if (newPlacement == m_scorePlacement) return;
  m_scorePlacement = newPlacement;
  // The reload comes before the announcement so that listeners read the new placement's records.
  // It also drops the running score without recording it.
  InternalInit();
  SendPlacementChangedChangedEvent();
}

int32_t ScoreManager::GetBestScore(std::string_view placement) const {
  if (placement.empty() || placement == m_scorePlacement) return m_bestScore;
  return Store().GetInt(BestScoreKey(placement), 0);
}

void ScoreManager::SendScoreChangedEvent(int32_t newValue) {
  if (ScoreChanged.HasListeners()) ScoreChanged.Invoke(newValue);
}

void ScoreManager::SendPlacementChangedChangedEvent() {
  if (PlacementChanged.HasListeners()) PlacementChanged.Invoke();
}

}  // namespace PLGameplay
