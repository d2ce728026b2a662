/*
 * Turns a screen identifier into a resource path and forwards the push, replace or pop to the UI
 * screen manager, keeping no stack of its own.
 */
#include "src/game/flow/GameScreenManager.hpp"

#include "engine/core/Log.hpp"
#include "src/framework/core/screens/ScreenManager.hpp"

const std::array<std::string, 6>& GameScreenManager::ScreenNames() {
  static const std::array<std::string, 6> names = {
      "NONE",
      "Prefabs/Screens/StartScreen",
      "Prefabs/Screens/GameScreen",
      "Prefabs/Screens/LevelCompleteScreen",
      "Prefabs/Screens/GameOverScreenn",
      "Prefabs/Screens/LevelSelectScreen",
  };
  return names;
}

const std::string& GameScreenManager::GetScreenName(ScreenID screen) {
  // Static because a reference to it is returned.
  static const std::string none;
  const auto index = static_cast<int32_t>(screen);
  // The index is checked first because the array's operator does not check it. GAMEPLAY_SCREEN is
  // 2 and gives the GameScreen path, while 6 is logged and gives the empty string.
  if (index < 0 || index >= static_cast<int32_t>(ScreenNames().size())) {
    engine::Log::Error("GameScreenManager", "no screen for identifier {}", index);
    return none;
  }
  return ScreenNames()[static_cast<std::size_t>(index)];
}

UI::Screen* GameScreenManager::PushScreen(ScreenID screen, bool pushBehind) {
  return UI::ScreenManager::Instance()->PushScreen(GetScreenName(screen), pushBehind);
}

UI::Screen* GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind) {
  return UI::ScreenManager::Instance()->ReplaceScreen(GetScreenName(screen), pushBehind);
}

void GameScreenManager::PopScreen() { UI::ScreenManager::Instance()->PopScreen(); }
