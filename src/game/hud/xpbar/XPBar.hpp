#pragma once
// The hospital's experience bar: the current and next level as labels, and a fill
// that glides towards each new progress value in small timed steps (a fall is shown
// at once). While the shown fill is exactly full the bar plays its level-up state.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"

class XPBar : public engine::Behaviour {
  ENGINE_OBJECT(XPBar, engine::Behaviour)
 public:
  static constexpr std::string_view ANIM_XPBARLEVELUP = "XPBarLevelUp";
  static constexpr std::string_view ANIM_XPBARIDLE = "XPBarIdle";

  // Rewrites both level labels and snaps the fill to the current progress.
  void Init();
  // A new target; without `animate` the fill jumps to it.
  void SetValue(float newValue, bool animate);
  // Runs for the bar's whole life: one step towards the target every m_valueDelay seconds.
  engine::Routine TransitionXPBar();
  void HandleXPChanged(float obj);
  void HandleLevelUp(int32_t obj, int32_t reward);

  float Value() const { return m_value; }
  float FollowValue() const { return m_followValue; }

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  // One step of the glide; the fill shown afterwards.
  float StepTowardsTarget();
  void ShowFill(float fill);
  void PlayBarState(float shownFill);
  std::string LevelLabel(int32_t levelNumber) const;

  engine::Ref<engine::Text> m_levelText;
  engine::Ref<engine::Text> m_nextLevelText;
  engine::Ref<engine::Image> m_progressImage;
  std::string m_suffix;
  std::string m_prefix;
  int32_t m_valueInterpSpeed = 4;
  float m_valueDelay = 0.03f;
  float m_stepValue = 0.02f;
  float m_value = 0.0f;
  float m_followValue = 0.0f;
  engine::Ref<PLCore::UI::UIAnimator> m_anim;
};
