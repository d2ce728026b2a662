/*
 * Plays by queuing at most one tap per BeforeFrame call: a level-up if its button can be pressed,
 * else a purchase, else a plain tap at the screen's centre. Both button paths go through Press,
 * which aims at the middle of the element's screen rectangle. What they record in presses_ is what
 * was queued, not whether the game acted on it. The caller gets a reference to presses_, which the
 * next call overwrites.
 */
#include "tests/content/stories/StoryPlayer.hpp"

#include <limits>

#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"

namespace stories {

namespace {
// Purchases and level-ups are decided a few times per second, taking turns with taps.
constexpr double kDecisionInterval = 0.25;
}  // namespace

StoryPlayer::StoryPlayer(engine::World& world, engine::ScriptedInput& input, float tapsPerSecond)
    : world_(world), input_(input), tapInterval_(tapsPerSecond > 0 ? 1.0 / tapsPerSecond : 0) {}

bool StoryPlayer::Press(engine::SceneObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  if (!rect) return false;
  const engine::Rect r = rect->screenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  input_.Tap(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  return true;
}

bool StoryPlayer::PressLevelUp() {
  XPManager* xp = XPManager::RegisteredInstance();
  if (!xp || !Press(xp->Button())) return false;
  presses_.levelUp = true;
  return true;
}

bool StoryPlayer::BuyCheapest() {
  UpgradeManager* upgrades = UpgradeManager::RegisteredInstance();
  if (!upgrades) return false;
  UpgradeButton* cheapest = nullptr;
  int64_t lowest = std::numeric_limits<int64_t>::max();
  for (UpgradeButton* button : world_.FindObjectsOfType<UpgradeButton>()) {
    const UpgradeManager::UpgradeType type = button->Type();
    if (!upgrades->CanAfford(type) || upgrades->IsAtLevelCap(type)) continue;
    const int64_t price = upgrades->GetCost(type);
    // The strict comparison lets the button found first win when prices are equal.
    if (price < lowest) {
      lowest = price;
      cheapest = button;
    }
  }
  if (!cheapest || !Press(cheapest->sceneObject())) return false;
  presses_.purchase = Purchase{cheapest->Type(), lowest};
  return true;
}

const StoryPlayer::Presses& StoryPlayer::BeforeFrame() {
  presses_ = {};
  const double now = world_.clock().time;
  if (now >= nextDecisionAt_) {
    // Set even when nothing can be pressed, so the search for buttons runs at most every 0.25 s.
    nextDecisionAt_ = now + kDecisionInterval;
    // Returning here leaves nextTapAt_ alone, so a tap due now is put off to the next call, not
    // lost.
    if (PressLevelUp() || BuyCheapest()) return presses_;
  }
  if (tapInterval_ > 0 && now >= nextTapAt_) {
    // Counted from now and not from the missed due time, so late taps never bunch up to catch up.
    nextTapAt_ = now + tapInterval_;
    input_.Tap(static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f);
  }
  return presses_;
}

}  // namespace stories
