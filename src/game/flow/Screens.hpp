#pragma once
// The game's screens other than the gameplay screen: each is the script on the root
// of one screen resource; their buttons move between them.
#include "src/framework/core/screens/Screen.hpp"

class StartScreen : public UI::Screen {
  ENGINE_OBJECT(StartScreen, UI::Screen)
 public:
  void Reflect(engine::ReflectVisitor& v) override;
  void StartGame();
};

class LevelCompleteScreen : public UI::Screen {
  ENGINE_OBJECT(LevelCompleteScreen, UI::Screen)
 public:
  void Reflect(engine::ReflectVisitor& v) override;
  void ResetGame();
};

class GameOverScreen : public UI::Screen {
  ENGINE_OBJECT(GameOverScreen, UI::Screen)
 public:
  void Reflect(engine::ReflectVisitor& v) override;
  void ResetGame();
};

class LevelSelectScreen : public UI::Screen {
  ENGINE_OBJECT(LevelSelectScreen, UI::Screen)
};
