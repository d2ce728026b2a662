/*
 * Once a frame, plays the sound list's AutoButton clip when the shared press helper reports a
 * pressed control without the excluding tag. The effects switch and the clip are tested first, so
 * a muted or clipless game does no press lookup.
 */
#include "src/framework/audio/AudioAutoButton.hpp"

#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/SelectablePress.hpp"
#include "src/framework/core/locator/Umbrella.hpp"

ENGINE_REGISTER(AudioAutoButton, "AudioAutoButton")

void AudioAutoButton::LateUpdate() {
  PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio();
  if (!audio || !audio->SFXEnabled()) return;
  const PLAudio::AudioSoundList* list = audio->AudioSoundList();
  if (!list || !list->AutoButton.HasClip()) return;
  engine::SceneObject* pressed = PLAudio::SelectablePressedThisFrame();
  if (!pressed || pressed->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
  audio->PlayOneShotSFX(&list->AutoButton, 1.0f, PLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}
