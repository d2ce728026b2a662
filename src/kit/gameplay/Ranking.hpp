#pragma once
// Every ranked player in one process-wide list, re-sorted once after the updates
// of a frame in which points changed (LateUpdate), followed by one broadcast.
// Needs a ranking object in the scene: changes made while none exists are not
// noticed until the next change.
#include <vector>

#include "engine/core/Event.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"

namespace PLGameplay {

class RankedPlayer;

// Callback without arguments.
using BasicDelegate = engine::Event<>;

class Ranking : public PLCore::Utils::MonoSingleton<Ranking> {
  ENGINE_OBJECT(Ranking, PLCore::Utils::MonoSingleton<Ranking>)
 public:
  static inline BasicDelegate RankingChanged;

  // The players in rank order as of the last re-sort. Read it; do not change it.
  static const std::vector<RankedPlayer*>& RankedPlayers() { return s_ranking; }
  // Appends a player not yet in the list and marks the list.
  static void RegisterElement(RankedPlayer* rankedElement);
  // Removes the player without a re-sort or broadcast.
  static void DeregisterElement(RankedPlayer* rankedElement);
  static void Clear() { s_ranking.clear(); }
  // Marks the list of the ranking object that exists; never creates one.
  static void ScoreChanged();
  // Negative when x ranks higher: more points, then the local player, then names in
  // descending text order of the current culture.
  static int Compare(const RankedPlayer* x, const RankedPlayer* y);
  static void SendRankingChangedEvent();

  void Init() override {}
  void LateUpdate() override;
  bool NeedsSort() const { return m_scoreChanged; }

 private:
  static inline std::vector<RankedPlayer*> s_ranking;
  bool m_scoreChanged = false;
};

}  // namespace PLGameplay
