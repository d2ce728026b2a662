/*
 * Pushes the gameplay screen during Init, then in Start credits the bank with the authored
 * starting money unless the stored flag says it was already given.
 */
#include "src/game/flow/GameManager.hpp"

#include "src/game/flow/GameScreenManager.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "src/kit/bank/SimpleBank.hpp"

ENGINE_REGISTER(GameManager, "GameManager")

void GameManager::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_canvas", m_canvas);
  v.Field("m_startingMoney", m_startingMoney);
}

void GameManager::Init() {
  // The root canvas is handed over before the push, so the screen manager already has it when it
  // handles the first screen.
  UI::ScreenManager::Instance()->SetRootCanvas(m_canvas.get());
  GameScreenManager::PushScreen(GameScreenManager::ScreenID::GAMEPLAY_SCREEN, false);
}

void GameManager::Start() {
  using PLGameplay::SettingsStoreExtension;
  if (SettingsStoreExtension::GetBool(GIVEN_MONEY, false)) return;
  // The flag goes first, so a crash between the two steps never grants twice.
  SettingsStoreExtension::SetBool(GIVEN_MONEY, true);
  PLGameplay::SimpleBank::Instance()->AddMoney(m_startingMoney);
}
