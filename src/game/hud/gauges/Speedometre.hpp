#pragma once
// Shows where the tap multiplier stands between its bounds: a fill bar, a needle
// placed along its left-to-right animation, and a gauge whose look switches to full
// speed above three quarters. It keeps no state: every frame it redraws from the
// upgrade manager. The bound labels are written once, before the first frame.
#include <string_view>

#include "engine/animation/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"

class Speedometre : public engine::Behaviour {
  ENGINE_OBJECT(Speedometre, engine::Behaviour)
 public:
  static constexpr std::string_view ANIM_FULLSPEED = "FullSpeed";
  static constexpr std::string_view ANIM_LOWSPEED = "LowSpeed";
  // The needle's animation: left end of the dial at its start, right end at its end.
  static constexpr std::string_view ANIM_ARROW = "ArrowLefttoRight";
  // Above this normalised multiplier the gauge shows full speed.
  static constexpr float FULL_SPEED_THRESHOLD = 0.75f;

  void Start() override;
  void Update() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void PlaceNeedle(float normalised);

  engine::Ref<engine::Animator> m_animArrow;
  engine::Ref<engine::Image> m_bar;
  engine::Ref<PLCore::UI::UIAnimator> m_gauage;
  engine::Ref<engine::Text> m_minSpeed;
  engine::Ref<engine::Text> m_maxSpeed;
};
