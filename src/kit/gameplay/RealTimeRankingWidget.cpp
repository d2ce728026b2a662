/*
 * Draws the live ranking list into a fixed set of rows that already exist, where row i shows the
 * player at index i. Labels and backgrounds sit in parallel lists read by the same index, and
 * m_elements alone sets the number of rows. DrawRows reports whether a local player is among them;
 * if not, DrawExtraRow looks further down the list and uses a separate row with a rank number.
 * Awake subscribes to the ranking's broadcast, and OnDestroy must undo that.
 */
#include "src/kit/gameplay/RealTimeRankingWidget.hpp"

#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/gameplay/RankedPlayer.hpp"
#include "src/kit/gameplay/Ranking.hpp"

namespace PLGameplay {

ENGINE_REGISTER(RealTimeRankingWidget, "PLGameplay.RealTimeRankingWidget")

namespace {
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
  // Lets a parallel list be shorter than m_elements: with five rows and three name labels, rows 3
  // and 4 get null here and are drawn without a name.
  return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

void RealTimeRankingWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_pointsSuffix", m_pointsSuffix);
  v.Field("m_rankingRenderers", m_rankingRenderers);
  v.Field("m_rankingNames", m_rankingNames);
  v.Field("m_rankingPoints", m_rankingPoints);
  v.Field("m_elements", m_elements);
  v.Field("m_extraElement", m_extraElement);
  v.Field("m_rankingExtraName", m_rankingExtraName);
  v.Field("m_rankingExtraPoints", m_rankingExtraPoints);
  v.Field("m_extraRank", m_extraRank);
  v.Field("m_colorLocalPlayerDifferent", m_colorLocalPlayerDifferent);
  v.Field("m_otherColor", m_otherColor);
  v.Field("m_playerColor", m_playerColor);
  v.Field("m_otherPlayerTextColour", m_otherPlayerTextColour);
  v.Field("m_playerTextColour", m_playerTextColour);
}

void RealTimeRankingWidget::Awake() {
  Ranking::RankingChanged.Add(this, &RealTimeRankingWidget::Ranking_RankingChanged);
  // Draws at once, because the next broadcast comes only after something marks the ranking again.
  UpdateScore();
}

void RealTimeRankingWidget::OnDestroy() {
  Ranking::RankingChanged.Remove(this, &RealTimeRankingWidget::Ranking_RankingChanged);
}

void RealTimeRankingWidget::UpdateScore() {
  const bool localPlayerShown = DrawRows();
  // The extra row is optional; without it, a local player ranked below the rows is not shown.
  if (!m_extraElement) return;
  if (localPlayerShown) {
    m_extraElement->SetActive(false);
    return;
  }
  DrawExtraRow();
}

bool RealTimeRankingWidget::DrawRows() {
  const std::vector<RankedPlayer*>& players = Ranking::RankedPlayers();
  bool localPlayerShown = false;
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    // With five rows and three players, rows 0 to 2 are switched on and rows 3 and 4 off. The same
    // test keeps players[i] within the list.
    const bool filled = i < players.size();
    if (engine::SceneObject* row = m_elements[i].get()) row->SetActive(filled);
    if (!filled) continue;
    const RankedPlayer& p = *players[i];
    // Noted whatever the colouring, so the extra row never repeats a visible player.
    if (p.IsLocalPlayer()) localPlayerShown = true;
    if (engine::Text* name = At(m_rankingNames, i)) {
      // With the switch off, the text keeps its own colour.
      if (m_colorLocalPlayerDifferent) name->SetColor(p.IsLocalPlayer() ? m_playerTextColour : m_otherPlayerTextColour);
      name->SetText(p.Name());
    }
    if (engine::Text* points = At(m_rankingPoints, i)) points->SetText(PLCore::Format::Integer(p.Points()) + m_pointsSuffix);
    if (m_colorLocalPlayerDifferent)
      if (engine::Image* background = At(m_rankingRenderers, i))
        background->SetColor(p.IsLocalPlayer() ? m_playerColor : m_otherColor);
  }
  return localPlayerShown;
}

void RealTimeRankingWidget::DrawExtraRow() {
  const std::vector<RankedPlayer*>& players = Ranking::RankedPlayers();
  const RankedPlayer* local = nullptr;
  std::size_t position = 0;
  // Starts below the visible rows, since DrawRows has found no local player in them: five rows and
  // eight players leave indexes 5 to 7 to search. The loop does not stop at a match, so of several
  // local players the lowest ranked is shown.
  for (std::size_t i = m_elements.size(); i < players.size(); ++i) {
    if (players[i]->IsLocalPlayer()) {
      local = players[i];
      position = i;
    }
  }
  // Without a local player below the rows there is nothing to show in the extra row.
  m_extraElement->SetActive(local != nullptr);
  if (!local) return;
  if (engine::Text* name = m_rankingExtraName.get()) name->SetText(local->Name());
  if (engine::Text* points = m_rankingExtraPoints.get())
    points->SetText(PLCore::Format::Integer(local->Points()) + m_pointsSuffix);
  // The index counts from 0, so index 7 is shown as 8. Widening to 64 bits comes before the
  // addition, which therefore needs no saturating sum.
  if (engine::Text* rank = m_extraRank.get()) rank->SetText(PLCore::Format::Integer(static_cast<int64_t>(position) + 1));
}

}  // namespace PLGameplay
