#pragma once
// The score model on a start screen, during play or on a game-over screen. On the
// game-over screen it also picks the best-score markers, plays the new-record
// sound and closes the play in the score model, once per showing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class ScoreWidget : public engine::Behaviour {
  ENGINE_OBJECT(ScoreWidget, engine::Behaviour)
 public:
  enum class TYPE : int32_t { START = 0, GAME = 1, GAMEOVER = 2 };

  void InternalInit();
  void StartAsStartScreen();
  void StartAsGameScreen();
  void StartAsGameOverScreen();
  // Each writes its label, when set: plain digits and the suffix.
  void SetScore(int32_t value);
  void SetBestScore(int32_t value);
  void SetSessionScore(int32_t value);
  void ScoreManager_ScoreChanged(int32_t newScore) { SetScore(newScore); }
  void ScoreManager_SendPlacementChangedChangedEvent() { InternalInit(); }

  // Before the first frame: listens and fills; later enablings fill again.
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void Write(const engine::Ref<engine::Text>& label, int32_t value) const;

  TYPE m_where = TYPE::START;
  engine::Ref<engine::Text> m_score;
  engine::Ref<engine::Text> m_bestScore;
  engine::Ref<engine::Text> m_sessionBestScore;
  std::string m_suffix;
  bool m_useUpdatedRecords = false;
  engine::Ref<engine::SceneObject> m_bestTag;
  engine::Ref<engine::SceneObject> m_dailyBestTag;
  std::vector<engine::Ref<engine::SceneObject>> m_toDisableOnBest;
  std::vector<engine::Ref<engine::SceneObject>> m_toDisableOnSessionBest;
  bool m_started = false;
};

}  // namespace PLGameplay
