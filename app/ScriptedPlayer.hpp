#pragma once
// A scripted player for headless runs: taps the screen at a steady rate, buys the
// cheapest affordable upgrade through its button, presses the level-up button
// when it shows and closes the big hospital's announcement. It acts only through input, like a person would.
#include <cstdint>
#include <string>

#include "engine/core/Object.hpp"

namespace engine {
class World;
class ScriptedInput;
class SceneObject;
}  // namespace engine

namespace app {

struct PlayerOptions {
  float tapsPerSecond = 4.0f;
  enum class Policy { Cheapest, None } policy = Policy::Cheapest;
  bool pressLevelUp = true;
};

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

  engine::World& world_;
  PlayerOptions options_;
  engine::ScriptedInput& input_;
  double nextTapAt_ = 0;
  double nextDecisionAt_ = 0;
  engine::ObjectHandle closedPopUp_;
};

bool ParsePolicy(const std::string& text, PlayerOptions::Policy& out);

}  // namespace app
