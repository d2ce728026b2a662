/*
 * Registers the four secondary screens and exposes their button handlers by name, so a screen
 * resource can bind to them; the start screen leads to gameplay, and level complete and game over
 * both lead back to the start screen.
 */
#include "src/game/flow/Screens.hpp"

#include "src/game/flow/GameScreenManager.hpp"

ENGINE_REGISTER(StartScreen, "StartScreen")
ENGINE_REGISTER(LevelCompleteScreen, "LevelCompleteScreen")
ENGINE_REGISTER(GameOverScreen, "GameOverScreen")
ENGINE_REGISTER(LevelSelectScreen, "LevelSelectScreen")

void StartScreen::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Method("StartGame", &StartScreen::StartGame);
}
// Replaces instead of pushing, so the start screen does not stay on the stack beneath gameplay.
void StartScreen::StartGame() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAMEPLAY_SCREEN); }

void LevelCompleteScreen::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Method("ResetGame", &LevelCompleteScreen::ResetGame);
}
void LevelCompleteScreen::ResetGame() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN); }

void GameOverScreen::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Method("ResetGame", &GameOverScreen::ResetGame);
}
void GameOverScreen::ResetGame() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN); }
