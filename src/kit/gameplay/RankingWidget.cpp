/*
 * Clones one cell per ranked player in Start and fills it through RankingCell::Init. The order is
 * that of the list at that moment, so players who joined after the last sort stand at the end.
 */
#include "src/kit/gameplay/RankingWidget.hpp"

#include <vector>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "src/kit/gameplay/RankedPlayer.hpp"
#include "src/kit/gameplay/Ranking.hpp"

namespace PLGameplay {

ENGINE_REGISTER(RankingWidget, "PLGameplay.RankingWidget")

void RankingWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_cellModel", m_cellModel, engine::Required);
  v.Field("m_layout", m_layout, engine::Required);
}

void RankingWidget::Start() {
  if (!m_cellModel || !m_layout) {
    engine::Log::Error(name(), "Cell model or layout is null");
    return;
  }
  // A copy: cloning wakes the cells, and nothing they do may shift the list under the loop.
  const std::vector<RankedPlayer*> players = Ranking::RankedPlayers();
  for (std::size_t i = 0; i < players.size(); ++i) {
    RankingCell* cell = engine::Instantiate(m_cellModel.get(), m_layout->sceneObject());
    // A failed clone costs only its own row. The index still advances, so if the second clone
    // fails, the third player is still shown as rank 3.
    if (!cell) continue;
    const RankedPlayer& p = *players[i];
    cell->Init(p.Name(), p.Points(), static_cast<int32_t>(i), p.IsLocalPlayer());
  }
}

}  // namespace PLGameplay
