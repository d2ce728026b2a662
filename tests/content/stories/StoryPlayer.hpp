#pragma once
// A player for long stories, acting only through input like a person: taps the
// touch area at a steady rate, presses the level-up button when it shows and
// otherwise buys the cheapest affordable upgrade through its button. It tells what
// it pressed, with the price read just before the press, so a story can keep its
// own books of every purchase.
#include <cstdint>
#include <optional>

#include "src/game/economy/UpgradeManager.hpp"

namespace engine {
class ScriptedInput;
class SceneObject;
class World;
}  // namespace engine

namespace stories {

class StoryPlayer {
 public:
  struct Purchase {
    UpgradeManager::UpgradeType type;
    int64_t price;
  };
  // What the presses queued by the last BeforeFrame will do in the coming frame.
  struct Presses {
    std::optional<Purchase> purchase;
    bool levelUp = false;
  };

  StoryPlayer(engine::World& world, engine::ScriptedInput& input, float tapsPerSecond);
  // Decides this frame's presses; call once before each frame.
  const Presses& BeforeFrame();

 private:
  bool Press(engine::SceneObject* object);
  bool PressLevelUp();
  bool BuyCheapest();

  engine::World& world_;
  engine::ScriptedInput& input_;
  double tapInterval_;
  double nextTapAt_ = 0;
  double nextDecisionAt_ = 0;
  Presses presses_;
};

}  // namespace stories
