/*
 * Plays one sound-list entry chosen by a pointer to member, so callers name only the field and the
 * list itself is fetched afresh on each call.
 */
#include "src/kit/gameplay/WidgetSounds.hpp"

#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "src/framework/core/locator/Umbrella.hpp"

namespace PLGameplay {

void PlayWidgetSound(PLAudio::AudioClipReference PLAudio::AudioSoundList::*entry) {
  PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio();
  if (!audio || !audio->Manager()) return;
  PLAudio::AudioSoundList* sounds = audio->AudioSoundList();
  if (!sounds) return;
  audio->PlaySFX(&(sounds->*entry), 0, true, false, {}, ProjectAudioChannels::CHANNEL_MAIN, 1.0f);
}

}  // namespace PLGameplay
