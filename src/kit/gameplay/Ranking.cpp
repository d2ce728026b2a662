#include "src/kit/gameplay/Ranking.hpp"

#include <algorithm>

#include "engine/core/StaticState.hpp"
#include "src/framework/core/format/TextCollation.hpp"
#include "src/kit/gameplay/RankedPlayer.hpp"

namespace PLGameplay {

ENGINE_REGISTER(Ranking, "PLGameplay.Ranking")

namespace {
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 Ranking::Clear();
                                 Ranking::RankingChanged.Clear();
                               }),
                               true);

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }
}  // namespace

void Ranking::RegisterElement(RankedPlayer* rankedElement) {
  if (!rankedElement || std::find(s_ranking.begin(), s_ranking.end(), rankedElement) != s_ranking.end()) return;
  s_ranking.push_back(rankedElement);
  ScoreChanged();
}

void Ranking::DeregisterElement(RankedPlayer* rankedElement) {
  auto it = std::find(s_ranking.begin(), s_ranking.end(), rankedElement);
  if (it != s_ranking.end()) s_ranking.erase(it);
}

void Ranking::ScoreChanged() {
  Ranking* ranking = RegisteredInstance();
  // A ranking placed in the scene that has not woken yet still counts as existing.
  if (!ranking)
    if (engine::World* world = engine::World::Current()) ranking = world->FindFirstObjectOfType<Ranking>();
  if (ranking) ranking->m_scoreChanged = true;
}

int Ranking::Compare(const RankedPlayer* x, const RankedPlayer* y) {
  if (x->Points() != y->Points()) return y->Points() < x->Points() ? -1 : 1;
  if (x == y) return 0;
  // Two local players fall through to their names, so the order stays consistent for sorting.
  if (x->IsLocalPlayer() != y->IsLocalPlayer()) return x->IsLocalPlayer() ? -1 : 1;
  return Sign(PLCore::Format::CompareText(y->Name(), x->Name()));
}

void Ranking::SendRankingChangedEvent() {
  if (RankingChanged.HasListeners()) RankingChanged.Invoke();
}

void Ranking::LateUpdate() {
  if (!m_scoreChanged) return;
  std::sort(s_ranking.begin(), s_ranking.end(),
            [](const RankedPlayer* a, const RankedPlayer* b) { return Compare(a, b) < 0; });
  // Cleared before the broadcast, so a listener that changes points marks the next frame.
  m_scoreChanged = false;
  SendRankingChangedEvent();
}

}  // namespace PLGameplay
