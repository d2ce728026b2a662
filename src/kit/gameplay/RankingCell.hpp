#pragma once
// One row of a ranking list: name, points, rank number (counted from 1) and the
// colours that tell the local player and the first three ranks apart.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class RankingCell : public engine::Behaviour {
  ENGINE_OBJECT(RankingCell, engine::Behaviour)
 public:
  static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  static constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

  // `position` counts from 0. A missing name, rank or background label is logged and skipped.
  void Init(const std::string& name, int32_t points, int32_t position, bool isPlayer);

  void Reflect(engine::ReflectVisitor& v) override;

 private:
  std::string m_pointsSuffix = "pts";
  std::string m_pointsPrefix = "$";
  engine::Ref<engine::Image> m_renderer;
  engine::Ref<engine::Text> m_name;
  engine::Ref<engine::Text> m_points;
  engine::Ref<engine::Text> m_position;
  bool m_colorLocalPlayerDifferent = false;
  engine::Color m_otherColor = engine::Color::Black();
  engine::Color m_playerColor = kGrey;
  bool m_colorWinningPositions = true;
  engine::Color m_firstColor = kYellow;
  engine::Color m_secondColor = kGrey;
  engine::Color m_thirdColor = kMagenta;
  engine::Color m_normalColor = engine::Color::Black();
};

}  // namespace PLGameplay
