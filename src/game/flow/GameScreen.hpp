#pragma once
// The gameplay screen: starts the main music and shows a level-up pop-up for every
// level-up while it exists.
#include "src/framework/core/screens/Screen.hpp"

class LevelUpPopUp;

class GameScreen : public UI::Screen {
  ENGINE_OBJECT(GameScreen, UI::Screen)
 public:
  void Reflect(engine::ReflectVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Clones the pop-up template under this screen and shows the reward.
  void LevelUp(int32_t level, int32_t reward);

 private:
  engine::Ref<LevelUpPopUp> popUp;
};
