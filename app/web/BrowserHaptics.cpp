#include "app/web/BrowserHaptics.hpp"

#include <emscripten.h>

#include "src/framework/audio/HapticsManager.hpp"

// clang-format off
EM_JS(int, hospital_can_vibrate, (), {
  return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

// Browsers refuse (and complain in the console) before the first tap, so nothing
// is asked of them until the page has been touched.
EM_JS(void, hospital_vibrate, (int milliseconds), {
  const activation = navigator.userActivation;
  if (activation && !activation.hasBeenActive) return;
  try {
    navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
// clang-format on

namespace web {

bool BrowserHaptics::IsSupported() { return hospital_can_vibrate() != 0; }

void BrowserHaptics::Trigger(int32_t type) { hospital_vibrate(PulseMilliseconds(type)); }

int32_t BrowserHaptics::PulseMilliseconds(int32_t type) {
  using Type = PLHaptics::Haptics::HapticsManager::HapticType;
  switch (static_cast<Type>(type)) {
    case Type::SELECTION: return 8;
    case Type::LIGHT: return 12;
    case Type::MEDIUM: return 20;
    case Type::HEAVY: return 35;
    case Type::NOTIFICATION:
    case Type::SUCCESS:
    case Type::WARNING: return 25;
    case Type::FAIL: return 40;
  }
  return 20;
}

}  // namespace web
