#pragma once
// The widgets' sounds: one sound-list entry through the service locator's audio
// access, with no delay, forced, not looping, no callback, on CHANNEL_MAIN at
// pitch 1. Skipped while audio is not set up (before start-up, or no sound list).
#include "src/framework/audio/AudioSoundList.hpp"

namespace PLGameplay {

void PlayWidgetSound(PLAudio::AudioClipReference PLAudio::AudioSoundList::*entry);

}  // namespace PLGameplay
