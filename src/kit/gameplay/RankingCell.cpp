/*
 * Fills one row in a single Init call and keeps none of the values passed in, so showing new data
 * takes another call. Two independent switches control the colours: one for the background, by
 * local player, and one for the rank text, by position.
 */
#include "src/kit/gameplay/RankingCell.hpp"

#include "engine/core/Log.hpp"
#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/bank/SaturatingMath.hpp"

namespace PLGameplay {

ENGINE_REGISTER(RankingCell, "PLGameplay.RankingCell")

void RankingCell::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_pointsSuffix", m_pointsSuffix);
  v.Field("m_pointsPrefix", m_pointsPrefix);
  v.Field("m_renderer", m_renderer);
  v.Field("m_name", m_name);
  v.Field("m_points", m_points);
  v.Field("m_position", m_position);
  v.Field("m_colorLocalPlayerDifferent", m_colorLocalPlayerDifferent);
  v.Field("m_otherColor", m_otherColor);
  v.Field("m_playerColor", m_playerColor);
  v.Field("m_colorWinningPositions", m_colorWinningPositions);
  v.Field("m_firstColor", m_firstColor);
  v.Field("m_secondColor", m_secondColor);
  v.Field("m_thirdColor", m_thirdColor);
  v.Field("m_normalColor", m_normalColor);
}

void RankingCell::Init(const std::string& name, int32_t points, int32_t position, bool isPlayer) {
  if (engine::Text* label = m_name.get())
    label->SetText(name);
  else
    engine::Log::Error(this->name(), "Name text is null");

  // The three parts are joined without spaces: 50 points with the default texts read "$50pts".
  // Unlike the other labels, a missing one is not logged.
  if (engine::Text* label = m_points.get())
    label->SetText(m_pointsPrefix + PLCore::Format::Integer(points) + m_pointsSuffix);

  // With the switch off the background keeps its own colour, and a missing image is not reported.
  if (m_colorLocalPlayerDifferent) {
    if (engine::Image* background = m_renderer.get())
      background->SetColor(isPlayer ? m_playerColor : m_otherColor);
    else
      engine::Log::Error(this->name(), "Background image is null");
  }

  engine::Text* rank = m_position.get();
  // The rank is handled last, so this return skips nothing but the number and its colour.
  if (!rank) {
    engine::Log::Error(this->name(), "Position text is null");
    return;
  }
  rank->SetText(PLCore::Format::Integer(SaturatingAdd(position, int32_t{1})));
  if (!m_colorWinningPositions) return;
  // Tests the position from 0, not the number shown: position 2 reads 3 and takes m_thirdColor.
  // The default case also sets a colour, so a cell filled again with a lower rank loses its old
  // one.
  switch (position) {
    case 0: rank->SetColor(m_firstColor); break;
    case 1: rank->SetColor(m_secondColor); break;
    case 2: rank->SetColor(m_thirdColor); break;
    default: rank->SetColor(m_normalColor); break;
  }
}

}  // namespace PLGameplay
