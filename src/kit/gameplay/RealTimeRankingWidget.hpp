#pragma once
// A fixed set of ranking rows kept current during play, redrawn on every ranking
// broadcast. When the local player ranks below the visible rows, an extra row
// shows its name, points and rank (counted from 1, like the rows).
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class RealTimeRankingWidget : public engine::Behaviour {
  ENGINE_OBJECT(RealTimeRankingWidget, engine::Behaviour)
 public:
  void UpdateScore();
  void Ranking_RankingChanged() { UpdateScore(); }

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  // Writes the rows; true when the local player is one of them.
  bool DrawRows();
  void DrawExtraRow();

  std::string m_pointsSuffix = "pts";
  std::vector<engine::Ref<engine::Image>> m_rankingRenderers;
  std::vector<engine::Ref<engine::Text>> m_rankingNames;
  std::vector<engine::Ref<engine::Text>> m_rankingPoints;
  std::vector<engine::Ref<engine::SceneObject>> m_elements;
  engine::Ref<engine::SceneObject> m_extraElement;
  engine::Ref<engine::Text> m_rankingExtraName;
  engine::Ref<engine::Text> m_rankingExtraPoints;
  engine::Ref<engine::Text> m_extraRank;
  bool m_colorLocalPlayerDifferent = true;
  engine::Color m_otherColor = engine::Color::Black();
  engine::Color m_playerColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  engine::Color m_otherPlayerTextColour{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Color m_playerTextColour = engine::Color::Black();
};

}  // namespace PLGameplay
