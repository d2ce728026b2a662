#pragma once
// Haptics in a phone's browser: one short pulse of the Vibration API per trigger,
// longer for the heavier types. Unsupported where the page has no navigator.vibrate.
#include <cstdint>

#include "src/framework/audio/HapticsBase.hpp"

namespace web {

class BrowserHaptics final : public PLHaptics::Haptics::HapticsBase {
 public:
  bool IsSupported() override;
  void Trigger(int32_t type) override;
  // The pulse length for a HapticsManager::HapticType value, in milliseconds.
  static int32_t PulseMilliseconds(int32_t type);
};

}  // namespace web
