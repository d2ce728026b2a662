#pragma once
// A ranking list built once, before the widget's first frame: one clone of the
// cell template per ranked player, in rank order, under the layout. It is never
// refreshed.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "src/kit/gameplay/RankingCell.hpp"

namespace PLGameplay {

class RankingWidget : public engine::Behaviour {
  ENGINE_OBJECT(RankingWidget, engine::Behaviour)
 public:
  void Start() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<RankingCell> m_cellModel;
  engine::Ref<engine::VerticalLayoutGroup> m_layout;
};

}  // namespace PLGameplay
