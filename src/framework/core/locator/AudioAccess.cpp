/*
 * Hands each call to the audio manager, moving the channel up to second place, where Play and
 * PlayOneShot take it. The pointer is used without a check, so a manager must be present for every
 * call here.
 */
#include "src/framework/core/locator/AudioAccess.hpp"

namespace PLCore {

// Has the same body as PlayMusic; only the default channel in the header sets effects and music
// apart, so passing a channel explicitly makes the two interchangeable.
void AudioAccess::PlaySFX(const PLAudio::AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                          std::function<void()> callback, int32_t channel, float pitch) {
  m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayMusic(const PLAudio::AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                            std::function<void()> callback, int32_t channel, float pitch) {
  m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

// Takes a volume but no delay, looping or callback, so the caller gets no notice of the end
// through this call.
void AudioAccess::PlayOneShotSFX(const PLAudio::AudioClipReference* clip, float volume, int32_t channel,
                                 float pitch) {
  m_audioManager->PlayOneShot(clip, channel, volume, pitch);
}

void AudioAccess::Stop(int32_t channel) { m_audioManager->Stop(channel); }
PLAudio::AudioSoundList* AudioAccess::AudioSoundList() const { return m_audioManager->GetAudioSoundList(); }
bool AudioAccess::SFXEnabled() const { return m_audioManager->SFXEnabled(); }
void AudioAccess::SetSFXEnabled(bool enabled) { m_audioManager->SetSFXEnabled(enabled); }
bool AudioAccess::MusicEnabled() const { return m_audioManager->MusicEnabled(); }
void AudioAccess::SetMusicEnabled(bool enabled) { m_audioManager->SetMusicEnabled(enabled); }

}  // namespace PLCore
