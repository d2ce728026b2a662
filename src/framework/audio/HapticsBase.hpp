#pragma once
// A platform's haptic feedback back end, as the haptics manager uses it.
#include <cstdint>

namespace PLHaptics::Haptics {

class HapticsBase {
 public:
  virtual ~HapticsBase() = default;
  virtual bool IsSupported() = 0;
  // `type` is a HapticsManager::HapticType value.
  virtual void Trigger(int32_t type) = 0;
};

}  // namespace PLHaptics::Haptics
