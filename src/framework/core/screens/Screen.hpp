#pragma once
// The behaviour on the root of a screen resource. The screen stack clones screens
// under the root canvas; game screens derive from this class.
#include "engine/core/Behaviour.hpp"
#include "src/framework/core/screens/ScreenID.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"

namespace UI {

class Screen : public engine::Behaviour {
  ENGINE_OBJECT(Screen, engine::Behaviour)
 public:
  ScreenID GetScreenID() const { return m_screenID; }
  PLCore::UI::UIAnimator* GetUIAnimator() const { return m_uiAnimator.get(); }

  // Entry points for controls inside the screen: a back control and a press on the
  // dark backdrop. Both leave this screen by popping the stack.
  virtual void OnBackPressed();
  virtual void OnBlackClicked();

  void Reflect(engine::ReflectVisitor& v) override;

 protected:
  ScreenID m_screenID = ScreenID::NONE;
  engine::Ref<PLCore::UI::UIAnimator> m_uiAnimator;
};

}  // namespace UI
