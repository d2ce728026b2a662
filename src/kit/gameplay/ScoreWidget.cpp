/*
 * Fills the score, best and session-best labels from ScoreManager in the way m_where selects.
 * Start subscribes and does the first fill; later enablings and placement changes fill again
 * through InternalInit. The game screen also follows ScoreChanged, while the game-over screen
 * compares the finished score with the records, sets its markers and has the manager close the
 * play.
 */
#include "src/kit/gameplay/ScoreWidget.hpp"

#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/gameplay/ScoreManager.hpp"
#include "src/kit/gameplay/WidgetSounds.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ScoreWidget, "PLGameplay.ScoreWidget")

namespace {
void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
  for (const auto& o : objects)
    if (engine::SceneObject* object = o.get()) object->SetActive(active);
}
}  // namespace

void ScoreWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_where", m_where);
  v.Field("m_score", m_score);
  v.Field("m_bestScore", m_bestScore);
  v.Field("m_sessionBestScore", m_sessionBestScore);
  v.Field("m_suffix", m_suffix);
  v.Field("m_useUpdatedRecords", m_useUpdatedRecords);
  v.Field("m_bestTag", m_bestTag);
  v.Field("m_dailyBestTag", m_dailyBestTag);
  v.Field("m_toDisableOnBest", m_toDisableOnBest);
  v.Field("m_toDisableOnSessionBest", m_toDisableOnSessionBest);
}

void ScoreWidget::Start() {
  if (m_where == TYPE::GAME) ScoreManager::ScoreChanged.Add(this, &ScoreWidget::ScoreManager_ScoreChanged);
  ScoreManager::PlacementChanged.Add(this, &ScoreWidget::ScoreManager_SendPlacementChangedChangedEvent);
  InternalInit();
  m_started = true;
}

void ScoreWidget::OnEnable() {
  // An enabling that comes before Start is skipped because Start fills anyway. On the game-over
  // screen a second fill would find the score already reset to 0 by the first.
  if (m_started) InternalInit();
}

void ScoreWidget::OnDestroy() {
  // Removing a handler that was never added changes nothing.
  ScoreManager::ScoreChanged.Remove(this, &ScoreWidget::ScoreManager_ScoreChanged);
  ScoreManager::PlacementChanged.Remove(this, &ScoreWidget::ScoreManager_SendPlacementChangedChangedEvent);
}

void ScoreWidget::InternalInit() {
  switch (m_where) {
    case TYPE::START: StartAsStartScreen(); break;
    case TYPE::GAME: StartAsGameScreen(); break;
    case TYPE::GAMEOVER: StartAsGameOverScreen(); break;
  }
}

void ScoreWidget::StartAsStartScreen() {
  ScoreManager* manager = ScoreManager::Instance();
  if (!manager) return;
  // The label starts from 0 rather than from the manager's running score; on the game screen the
  // next ScoreChanged replaces it.
  SetScore(0);
  SetBestScore(manager->BestScore());
  SetSessionScore(manager->BestSessionScore());
}

void ScoreWidget::StartAsGameScreen() { StartAsStartScreen(); }

void ScoreWidget::StartAsGameOverScreen() {
  ScoreManager* manager = ScoreManager::Instance();
  if (!manager) return;
  // These copies are taken before UpdateScores, which zeroes the score and may raise both records.
  // The markers and labels below work from the copies.
  const int32_t score = manager->Score();
  const int32_t best = manager->BestScore();
  const int32_t sessionBest = manager->BestSessionScore();
  // A tie is not a new record, which matches the strict comparison in UpdateScores.
  const bool newBest = score > best;
  if (engine::SceneObject* tag = m_bestTag.get()) {
    tag->SetActive(newBest);
    if (newBest) PlayWidgetSound(&PLAudio::AudioSoundList::NewRecord);
  }
  // The session marker gives way to the best marker, so at most one of the two is switched on
  // here. With a score of 120, a best of 150 and a session best of 100, only the session marker
  // shows, m_toDisableOnBest stays active and m_toDisableOnSessionBest is switched off.
  if (engine::SceneObject* tag = m_dailyBestTag.get()) tag->SetActive(score > sessionBest && !newBest);
  SetAllActive(m_toDisableOnBest, score <= best);
  SetAllActive(m_toDisableOnSessionBest, score <= sessionBest);
  if (m_useUpdatedRecords) manager->UpdateScores();
  SetScore(score);
  SetBestScore(best);
  SetSessionScore(sessionBest);
  if (!m_useUpdatedRecords) manager->UpdateScores();
}

void ScoreWidget::SetScore(int32_t value) { Write(m_score, value); }
void ScoreWidget::SetBestScore(int32_t value) { Write(m_bestScore, value); }
void ScoreWidget::SetSessionScore(int32_t value) { Write(m_sessionBestScore, value); }

void ScoreWidget::Write(const engine::Ref<engine::Text>& label, int32_t value) const {
  if (engine::Text* text = label.get()) text->SetText(PLCore::Format::Integer(value) + m_suffix);
}

}  // namespace PLGameplay
