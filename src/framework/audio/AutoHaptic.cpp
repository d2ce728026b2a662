/*
 * Asks for selection feedback in a frame where a selectable control was pressed, unless haptics
 * are off or the control has the excluding tag.
 */
#include "src/framework/audio/AutoHaptic.hpp"

#include "src/framework/audio/SelectablePress.hpp"
#include "src/framework/core/locator/Plimso.hpp"

namespace PLGameplay {

ENGINE_REGISTER(AutoHaptic, "PLGameplay.AutoHaptic")

void AutoHaptic::Update() {
  PLCore::HapticsAccess* haptics = PLCore::Umbrella::Instance().Haptics();
  if (!haptics || !haptics->GetEnabled()) return;
  engine::SceneObject* pressed = PLAudio::SelectablePressedThisFrame();
  if (!pressed || pressed->CompareTag(DONT_TRIGGER_HAPTIC_TAG)) return;
  // The access object above serves only to read the switch.
  PLCore::Plimso::TriggerHaptics(PLCore::Plimso::HapticType::SELECTION);
}

}  // namespace PLGameplay
