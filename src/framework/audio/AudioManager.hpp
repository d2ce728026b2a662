#pragma once
// The one audio manager: numbered channels (one per mixer group), the sound list,
// and the music and sound-effect switches, which select one of four mixer
// snapshots and are kept in the save store ("MUSIC_ENABLED", "SFX_ENABLED").
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
}  // namespace engine

namespace PLAudio {

struct AudioClipReference;
class AudioSoundList;
class AudioChannel;

class AudioManager {
 public:
  static constexpr int32_t CHANNEL_ONESHOT = -1;
  static constexpr int32_t CHANNEL_MASTER = 0;
  static constexpr int32_t CHANNEL_MUSIC = 1;
  static constexpr int32_t CHANNEL_SFX = 2;

  // Supplies the authored audio assets (AudioInterface in the scene).
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual engine::AudioMixer* GetAudioMixer() = 0;
    // Each null when the content does not name it.
    virtual const engine::AudioMixerSnapshot* GetAllSnapshot() = 0;
    virtual const engine::AudioMixerSnapshot* GetNoneSnapshot() = 0;
    virtual const engine::AudioMixerSnapshot* GetMusicSnapshot() = 0;
    virtual const engine::AudioMixerSnapshot* GetSFXSnapshot() = 0;
    virtual AudioSoundList* GetAudioSoundList() = 0;
  };

  AudioManager();
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Builds one channel per mixer group (in the current world) and applies the
  // stored switches; with no delegate nothing else happens.
  void Initialise(IDelegate* del);

  bool MusicEnabled() const { return m_musicEnabled; }
  void SetMusicEnabled(bool enabled);
  void SetMusicEnable(bool enable) { SetMusicEnabled(enable); }
  bool SFXEnabled() const { return m_sfxEnabled; }
  void SetSFXEnabled(bool enabled);
  // Null before Initialise.
  AudioSoundList* GetAudioSoundList() const;

  // Play and PlayOneShot on a channel number outside the list play the clip once
  // at full volume on a temporary source; Stop ignores such a number.
  void Play(const AudioClipReference* clipRef, int32_t channel = 0, uint64_t delay = 0, bool force = true,
            bool looping = false, std::function<void()> callback = {}, float pitch = 1.0f);
  void PlayOneShot(const AudioClipReference* clip, int32_t channel = CHANNEL_ONESHOT, float volume = 1.0f,
                   float pitch = 1.0f);
  void PlayClipAtPoint(const AudioClipReference* clip, engine::Vec3 position);
  void Stop(int32_t channel = 0);
  // The operations below need an existing channel number; any other number is
  // logged and ignored (GetChannel and GetChannelAudioSource give null).
  void SetLooping(int32_t channel, bool looping);
  AudioChannel* GetChannel(int32_t channel = 0) const;
  engine::AudioSource* GetChannelAudioSource(int32_t channel = 0) const;
  void PauseChannel(int32_t channel = 0, float time = 0.0f);
  void UnpauseChannel(int32_t channel = 0, float time = 0.0f);
  // Moves the channel source's own volume (not the channel's base volume); a
  // timed change runs on the framework's shared routine host.
  void SetChannelVolumeInTime(int32_t channel, float volume, float time);
  std::size_t ChannelCount() const { return m_channels.size(); }

 private:
  void PopulateChannels();
  void UpdateChannels();
  void SaveAudioSettings();
  bool IsValidChannel(int32_t channel) const;
  // The channel for an operation that needs one; logs and gives null otherwise.
  AudioChannel* RequireChannel(int32_t channel, const char* operation) const;
  static engine::Routine SetVolumeInTime(engine::Ref<engine::AudioSource> source, float volume, float time);

  IDelegate* m_delegate = nullptr;
  std::vector<engine::Ref<AudioChannel>> m_channels;
  bool m_sfxEnabled = true;
  bool m_musicEnabled = true;
};

}  // namespace PLAudio
