#pragma once
// The screen stack: one full-screen UI screen visible at a time. Screens are
// templates stored as resources; each operation clones the template under the root
// canvas (keeping its local layout), keeps the clones last-in-first-out, hides the
// covered screen and destroys the screens that leave the stack (at the end of the
// frame, through the engine's deferred destruction).
//
// Outcomes the stack defines for the cases its callers never produce:
//  - popping the only screen keeps it (the stack never empties itself), and popping
//    an empty stack does nothing;
//  - replacing on an empty stack pushes the new screen.
// A path that names no screen resource, a missing template or a missing root canvas
// stops the operation with an error before anything is cloned.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/framework/core/screens/Screen.hpp"

namespace UI {

class ScreenManager : public PLCore::Utils::MonoSingleton<ScreenManager> {
  ENGINE_OBJECT(ScreenManager, PLCore::Utils::MonoSingleton<ScreenManager>)
 public:
  void Init() override {}

  // Stores the canvas and the scaler on the canvas's object.
  void SetRootCanvas(engine::Canvas* canvas);
  engine::Canvas* GetCanvas() const { return m_canvas.get(); }
  // The scaler's reference resolution; zero without a scaler.
  engine::Vec2 GetCanvasRefResolution() const;
  // Current width and height of the canvas's rectangle; zero without a canvas.
  engine::Vec2 GetCanvasResolution() const;

  // Bottom first, top last.
  const std::vector<engine::Ref<Screen>>& GetScreenStack() const { return m_screenStack; }
  int32_t GetScreenStackCount() const { return static_cast<int32_t>(m_screenStack.size()); }
  // The top screen, or null when the stack is empty.
  Screen* GetCurrentScreen() const;
  // The Screen on the template at a resource path (not a clone); null with an error
  // when the path names no screen.
  Screen* GetScreenModel(const std::string& screenName) const;

  Screen* PushScreen(const std::string& screenName, bool pushBehind = false);
  Screen* PushScreen(const Screen* screen, bool pushBehind = false);
  Screen* ReplaceScreen(const std::string& screenName, bool pushBehind = false);
  Screen* ReplaceScreen(const Screen* screen, bool pushBehind = false);
  Screen* ReplaceAllScreens(const std::string& screenName);
  Screen* ReplaceAllScreens(const Screen* screen);
  void ReplaceScreenAtStackLevel(const std::string& screenName, int32_t stackLevel);
  Screen* ReplaceScreenAtStackLevel(const Screen* screen, int32_t stackLevel);
  void PopScreen();

 private:
  // Clones the template under the root canvas; null with an error when it cannot.
  Screen* CloneScreen(const Screen* screen) const;
  Screen* PopTop();
  void DrawBehind(Screen& clone, Screen* coveredScreen) const;
  void DoScreenSwap(Screen* prevScreen, Screen* newScreen);

  engine::Ref<engine::Canvas> m_canvas;
  engine::Ref<engine::CanvasScaler> m_canvasScaler;
  std::vector<engine::Ref<Screen>> m_screenStack;
  std::vector<engine::Ref<Screen>> m_screensToDestory;
};

}  // namespace UI
