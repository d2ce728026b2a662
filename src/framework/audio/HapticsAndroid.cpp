#include "src/framework/audio/HapticsAndroid.hpp"

#include "engine/platform/PlatformServices.hpp"

namespace PLHaptics::Haptics {

HapticsAndroid::HapticsAndroid()
    : m_hapticFeedbackConstantsKey(
          engine::platform::Android().GetStaticIntField("android.view.HapticFeedbackConstants", "VIRTUAL_KEY")) {}

void HapticsAndroid::Trigger(int32_t /*type*/) {
  // The bridge stands for the player view; it is asked afresh so a bridge a
  // platform build installs later is the one used.
  engine::platform::Android().PerformHapticFeedback(m_hapticFeedbackConstantsKey);
}

}  // namespace PLHaptics::Haptics
