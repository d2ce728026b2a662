#pragma once
// The score of the current play, the stored best of the current placement (a mode
// or leaderboard name that selects the key "bestScore" + placement) and the best
// of each placement since the app started (never stored).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"

namespace PLGameplay {

class ScoreManager : public PLCore::Utils::MonoSingleton<ScoreManager> {
  ENGINE_OBJECT(ScoreManager, PLCore::Utils::MonoSingleton<ScoreManager>)
 public:
  // The default placement's name; stored keys rely on this exact spelling.
  static constexpr std::string_view DEFAULT = "Detaulf";
  static constexpr std::string_view BEST_SCORE = "bestScore";

  static inline engine::Event<int32_t> ScoreChanged;
  static inline engine::Event<> PlacementChanged;

  int32_t Score() const { return m_score; }
  int32_t BestScore() const { return m_bestScore; }
  int32_t BestSessionScore() const { return m_bestSessionScore; }
  const std::string& Placement() const { return m_scorePlacement; }

  void Init() override { InternalInit(); }
  // Resets the score and reloads the bests of the current placement; sends nothing.
  void InternalInit();
  // Sums stop at the 32-bit limits.
  void AddScore(int32_t addScore);
  // Sends only when the score changes.
  void SetScore(int32_t newScore);
  // Closes a play: records a strictly higher best (stored) and session best, resets the score.
  void UpdateScores();
  // A different (non-empty) placement: switch, reload, announce. The same one does nothing.
  void ChangePlacement(const std::string& newPlacement);
  // Empty or the current placement: the best in memory; otherwise the stored best.
  int32_t GetBestScore(std::string_view placement = {}) const;

  static void SendScoreChangedEvent(int32_t newValue);
  static void SendPlacementChangedChangedEvent();

 private:
  std::string BestScoreKey(std::string_view placement) const;

  int32_t m_score = 0;
  int32_t m_bestScore = 0;
  int32_t m_bestSessionScore = 0;
  std::string m_scorePlacement{DEFAULT};
  std::map<std::string, int32_t, std::less<>> m_sessionScoreSave;
};

}  // namespace PLGameplay
