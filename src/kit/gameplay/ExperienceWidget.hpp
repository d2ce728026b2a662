#pragma once
// An experience bar with level labels over the kit's experience manager. The bar
// glides up towards new progress and drops at once; a level-up rewrites the labels
// and snaps the bar.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class ExperienceWidget : public engine::Behaviour {
  ENGINE_OBJECT(ExperienceWidget, engine::Behaviour)
 public:
  // Labels "prefix level suffix" for this level and the next (counted from 1), bar snapped.
  void Init();
  void SetValue(float newValue, bool animate);
  void HandleXPChanged(float obj) { SetValue(obj, true); }
  void HandleLevelUp(int32_t obj, int32_t reward);

  float Value() const { return m_value; }
  float FollowValue() const { return m_followValue; }

  void Awake() override;
  // The counting routine runs while the widget is enabled (one at a time).
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Routine TransitionXPBar();
  std::string LevelLabel(int32_t shownLevel) const;
  void Fill(float amount);

  engine::Ref<engine::Text> m_levelText;
  engine::Ref<engine::Text> m_nextLevelText;
  engine::Ref<engine::Image> m_progressImage;
  std::string m_suffix;
  std::string m_prefix;
  int32_t m_valueInterpSpeed = 4;
  float m_valueDelay = 0.03f;
  float m_stepValue = 0.02f;
  float m_value = 0;
  float m_followValue = 0;
  engine::RoutineHandle m_counting;
};

}  // namespace PLGameplay
