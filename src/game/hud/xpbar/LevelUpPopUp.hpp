#pragma once
// Announces a level-up's money reward. It plays its intro once when created and
// removes its own object when the intro has finished: no close button, no timer.
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"

class LevelUpPopUp : public engine::Behaviour {
  ENGINE_OBJECT(LevelUpPopUp, engine::Behaviour)
 public:
  static constexpr std::string_view ANIM_LEVELUPINTRO = "LevelUpIntro";

  // The reward text: "+ $" and the amount.
  void Config(int32_t amount);

  void Awake() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<PLCore::UI::UIAnimator> m_anim;
  engine::Ref<engine::Text> m_money;
};
