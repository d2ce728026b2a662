#pragma once
// Haptics on Android: the player view performs the system's key-press feedback
// ("VIRTUAL_KEY" of "android.view.HapticFeedbackConstants") for every type.
#include <cstdint>

#include "src/framework/audio/HapticsBase.hpp"

namespace PLHaptics::Haptics {

class HapticsAndroid : public HapticsBase {
 public:
  // Reads the feedback constant through the platform's Android bridge.
  HapticsAndroid();

  bool IsSupported() override { return true; }
  // Same feedback whatever the type; the view's answer is not used.
  void Trigger(int32_t type) override;

  int32_t HapticFeedbackConstantsKey() const { return m_hapticFeedbackConstantsKey; }

 private:
  int32_t m_hapticFeedbackConstantsKey = 0;
};

}  // namespace PLHaptics::Haptics
