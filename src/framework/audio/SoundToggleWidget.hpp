#pragma once
// A sound on/off button: one press switches music and effects together. It shows
// the look of the music switch only, so with music off and effects on it shows
// "off" and the next press turns both on.
#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class SoundToggleWidget : public engine::Behaviour {
  ENGINE_OBJECT(SoundToggleWidget, engine::Behaviour)
 public:
  void Reflect(engine::ReflectVisitor& v) override;
  void Start() override;
  // Bound to the toggle button's press.
  void OnMusicTooglePressed();

 private:
  void RefreshLook();

  engine::Ref<engine::SceneObject> m_on;
  engine::Ref<engine::SceneObject> m_off;
};

}  // namespace PLGameplay
