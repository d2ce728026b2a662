/*
 * Gives callers play, stop and switch calls whose default arguments pick the effects or the music
 * channel, so a simple call needs only a clip.
 */
#pragma once
// Audio through the service locator; forwards to the audio manager unchecked.
#include <cstdint>
#include <functional>

#include "src/framework/audio/AudioManager.hpp"

namespace PLCore {

class AudioAccess {
 public:
  // Stores the pointer as given and never deletes it. A null is accepted here and matters only at
  // the first forwarded call.
  explicit AudioAccess(PLAudio::AudioManager* audioManager) : m_audioManager(audioManager) {}

  // A caller that wants another channel must also spell out delay, force, looping and callback,
  // since the channel comes after them.
  void PlaySFX(const PLAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true, bool looping = false,
               std::function<void()> callback = {}, int32_t channel = PLAudio::AudioManager::CHANNEL_SFX,
               float pitch = 1.0f);
  void PlayMusic(const PLAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                 bool looping = false, std::function<void()> callback = {},
                 int32_t channel = PLAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.0f);
  void PlayOneShotSFX(const PLAudio::AudioClipReference* clip, float volume = 1.0f,
                      int32_t channel = PLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
  void Stop(int32_t channel);
  PLAudio::AudioSoundList* AudioSoundList() const;
  bool SFXEnabled() const;
  void SetSFXEnabled(bool enabled);
  bool MusicEnabled() const;
  void SetMusicEnabled(bool enabled);
  // The one call besides the constructor that works with a null manager.
  PLAudio::AudioManager* Manager() const { return m_audioManager; }

 private:
  PLAudio::AudioManager* m_audioManager;
};

}  // namespace PLCore
