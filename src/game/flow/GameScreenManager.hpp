#pragma once
// The game's screen identifiers and the resource paths of their screens.
#include <array>
#include <cstdint>
#include <string>

namespace UI {
class Screen;
}

class GameScreenManager {
 public:
  enum class ScreenID : int32_t {
    NONE = 0,
    START_SCREEN = 1,
    GAMEPLAY_SCREEN = 2,
    LEVEL_COMPLETE = 3,
    GAME_OVER = 4,
    LEVEL_SELECT = 5,
  };
  // Indexed by ScreenID. The game-over path really ends in "Screenn".
  static const std::array<std::string, 6>& ScreenNames();

  // The path of a listed screen; an identifier outside the table gives "" (and logs).
  static const std::string& GetScreenName(ScreenID screen);
  static UI::Screen* PushScreen(ScreenID screen, bool pushBehind = false);
  static UI::Screen* ReplaceScreen(ScreenID screen, bool pushBehind = false);
  static void PopScreen();
};
