#include "app/ScriptedPlayer.hpp"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"

namespace app {

namespace {
// Purchases and level-ups are decided a few times per second, not every frame,
// so a press and its release never overlap.
constexpr double kDecisionInterval = 0.25;
}  // namespace

bool ParsePolicy(const std::string& text, PlayerOptions::Policy& out) {
  if (text == "cheapest") {
    out = PlayerOptions::Policy::Cheapest;
    return true;
  }
  if (text == "none") {
    out = PlayerOptions::Policy::None;
    return true;
  }
  return false;
}

ScriptedPlayer::ScriptedPlayer(engine::World& world, PlayerOptions options)
    : world_(world), options_(options), input_(engine::ScriptedInput::Install(world)), random_(options.seed) {}

double ScriptedPlayer::Uniform() {
  // Straight from the generator's bits, so a seed plays the same on every platform.
  return static_cast<double>(random_() >> 8) / static_cast<double>(1u << 24);
}

double ScriptedPlayer::NextTapGap() {
  // The sum of two uniform draws: gaps cluster around the mean, rarely at the ends.
  const double spread = (Uniform() + Uniform() - 1.0) * options_.tapJitter;
  return (1.0 + spread) / options_.tapsPerSecond;
}

bool ScriptedPlayer::SomethingToDo() {
  for (PopUpTransition* popUp : world_.FindObjectsOfType<PopUpTransition>())
    if (popUp->Handle() != closedPopUp_) return true;
  if (options_.pressLevelUp) {
    XPManager* xp = XPManager::RegisteredInstance();
    if (xp && xp->Button() && xp->Button()->activeInHierarchy()) return true;
  }
  if (options_.policy != PlayerOptions::Policy::Cheapest) return false;
  UpgradeManager* upgrades = UpgradeManager::RegisteredInstance();
  if (!upgrades) return false;
  for (auto type : {UpgradeManager::UpgradeType::HOSPITAL_SIZE, UpgradeManager::UpgradeType::PRICE,
                    UpgradeManager::UpgradeType::SPEED})
    if (upgrades->CanAfford(type) && !upgrades->IsAtLevelCap(type)) return true;
  return false;
}

bool ScriptedPlayer::TapObject(engine::SceneObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  if (!rect) return false;
  engine::Rect r = rect->screenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  input_.Tap(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  return true;
}

void ScriptedPlayer::TapScreen() {
  // The middle of the screen: the touch area behind the HUD.
  input_.Tap(static_cast<float>(engine::Screen::width()) * 0.5f,
             static_cast<float>(engine::Screen::height()) * 0.5f);
}

bool ScriptedPlayer::BuyCheapest() {
  UpgradeManager* upgrades = UpgradeManager::RegisteredInstance();
  if (!upgrades) return false;
  UpgradeButton* best = nullptr;
  int64_t bestCost = std::numeric_limits<int64_t>::max();
  for (UpgradeButton* button : world_.FindObjectsOfType<UpgradeButton>()) {
    auto type = button->Type();
    if (!upgrades->CanAfford(type) || upgrades->IsAtLevelCap(type)) continue;
    int64_t cost = upgrades->GetCost(type);
    if (cost < bestCost) {
      bestCost = cost;
      best = button;
    }
  }
  return best && TapObject(best->sceneObject());
}

bool ScriptedPlayer::CloseTransitionPopUp() {
  // A person closes the big hospital's announcement with its button.
  // One press per pop-up: pressing again while it plays its closing animation would
  // start that animation over.
  for (PopUpTransition* popUp : world_.FindObjectsOfType<PopUpTransition>()) {
    if (popUp->Handle() == closedPopUp_) continue;
    for (engine::Button* button : popUp->sceneObject()->GetComponentsInChildren<engine::Button>())
      if (TapObject(button->sceneObject())) {
        closedPopUp_ = popUp->Handle();
        return true;
      }
  }
  return false;
}

bool ScriptedPlayer::PressLevelUp() {
  XPManager* xp = XPManager::RegisteredInstance();
  return xp && TapObject(xp->Button());
}

void ScriptedPlayer::BeforeFrame() {
  const double now = world_.clock().time;
  // One tap (press, then release next frame) at a time; decisions take turns with taps.
  if (now >= nextDecisionAt_) {
    nextDecisionAt_ = now + kDecisionInterval;
    // A person notices what it can do, then acts a moment later.
    const bool reacts = options_.reactionMax > 0;
    if (reacts && actAt_ < 0 && SomethingToDo())
      actAt_ = now + options_.reactionMin + (options_.reactionMax - options_.reactionMin) * Uniform();
    if (!reacts || (actAt_ >= 0 && now >= actAt_)) {
      actAt_ = -1;
      if (CloseTransitionPopUp()) return;
      if (options_.pressLevelUp && PressLevelUp()) return;
      if (options_.policy == PlayerOptions::Policy::Cheapest && BuyCheapest()) return;
    }
  }
  if (options_.tapsPerSecond > 0 && now >= nextTapAt_) {
    nextTapAt_ = now + (options_.tapJitter > 0 ? NextTapGap() : 1.0 / options_.tapsPerSecond);
    TapScreen();
  }
}

}  // namespace app
