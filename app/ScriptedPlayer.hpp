#pragma once
// A scripted player for headless runs: taps the screen, buys the cheapest
// affordable upgrade through its button, presses the level-up button when it shows
// and closes the big hospital's announcement. It acts only through input, like a
// person would. A profile makes it human: taps come at an uneven pace and it takes
// a moment to react to something it can do, both drawn from the run's seed.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/PlayerProfiles.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class World;
class ScriptedInput;
class SceneObject;
}  // namespace engine

namespace app {



class ScriptedPlayer {
 public:
  ScriptedPlayer(engine::World& world, PlayerOptions options);
  // Decides this frame's presses; call once before each frame.
  void BeforeFrame();

 private:
  bool TapObject(engine::SceneObject* object);
  void TapScreen();
  bool BuyCheapest();
  bool PressLevelUp();
  bool CloseTransitionPopUp();
  bool SomethingToDo();
  double Uniform();  // in [0, 1)
  double NextTapGap();

  engine::World& world_;
  PlayerOptions options_;
  engine::ScriptedInput& input_;
  double nextTapAt_ = 0;
  double nextDecisionAt_ = 0;
  double actAt_ = -1;  // when the player will have reacted to what it can do now
  std::mt19937 random_;
  engine::ObjectHandle closedPopUp_;
};

bool ParsePolicy(const std::string& text, PlayerOptions::Policy& out);

}  // namespace app
