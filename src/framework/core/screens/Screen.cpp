/*
 * Routes both leave controls to the screen manager's PopScreen, which removes whatever screen is
 * on top of the stack. A press does nothing when no manager exists or when only one screen is
 * left.
 */
#include "src/framework/core/screens/Screen.hpp"

#include "src/framework/core/screens/ScreenManager.hpp"

namespace UI {

ENGINE_REGISTER(Screen, "UI.Screen")

void Screen::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_screenID", m_screenID);
  v.Field("m_uiAnimator", m_uiAnimator);
  v.Method("OnBackPressed", &Screen::OnBackPressed);
  v.Method("OnBlackClicked", &Screen::OnBlackClicked);
}

void Screen::OnBackPressed() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

void Screen::OnBlackClicked() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

}  // namespace UI
