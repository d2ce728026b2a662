/*
 * Declares the manager that plays clips on numbered channels and holds the music and effects
 * switches. Audio assets reach it through an IDelegate passed to Initialise. Channels are held as
 * pointers in a vector; callers name one by number or fetch it with GetChannel.
 */
#pragma once
// The one audio manager: numbered channels (one per mixer group), the sound list,
// and the music and sound-effect switches, which select one of four mixer
// snapshots and are kept in the save store ("MUSIC_ENABLED", "SFX_ENABLED").
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
// These types appear here only as pointers, so code that calls into them has to include their own
// headers.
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
  // Negative, so it can never be a position in m_channels. It is the default channel of
  // PlayOneShot, whereas Play defaults to 0, CHANNEL_MASTER.
  static constexpr int32_t CHANNEL_ONESHOT = -1;
  static constexpr int32_t CHANNEL_MASTER = 0;
  static constexpr int32_t CHANNEL_MUSIC = 1;
  static constexpr int32_t CHANNEL_SFX = 2;

  // Supplies the authored audio assets (AudioInterface in the scene).
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual engine::AudioMixer* GetAudioMixer() = 0;
    // Two on/off switches have four combinations, hence four snapshots.
    virtual engine::AudioMixerSnapshot* GetAllSnapshot() = 0;
    virtual engine::AudioMixerSnapshot* GetNoneSnapshot() = 0;
    virtual engine::AudioMixerSnapshot* GetMusicSnapshot() = 0;
    virtual engine::AudioMixerSnapshot* GetSFXSnapshot() = 0;
    virtual AudioSoundList* GetAudioSoundList() = 0;
  };

  AudioManager();
  ~AudioManager();
  // A copied manager would hold the same raw channel pointers as the first.
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  void Initialise(IDelegate* del);

  bool MusicEnabled() const { return m_musicEnabled; }
  void SetMusicEnabled(bool enabled);
  // Forwards to SetMusicEnabled, so both names have the same effect.
  void SetMusicEnable(bool enable) { SetMusicEnabled(enable); }
  bool SFXEnabled() const { return m_sfxEnabled; }
  void SetSFXEnabled(bool enabled);
  AudioSoundList* GetAudioSoundList() const;

  void Play(const AudioClipReference* clipRef, int32_t channel = 0, uint64_t delay = 0, bool force = true,
            bool looping = false, std::function<void()> callback = {}, float pitch = 1.0f);
  void PlayOneShot(const AudioClipReference* clip, int32_t channel = CHANNEL_ONESHOT, float volume = 1.0f,
                   float pitch = 1.0f);
  void PlayClipAtPoint(const AudioClipReference* clip, engine::Vec3 position);
  void Stop(int32_t channel = 0);
  void SetLooping(int32_t channel, bool looping);
  AudioChannel* GetChannel(int32_t channel = 0) const;
  engine::AudioSource* GetChannelAudioSource(int32_t channel = 0) const;
  void PauseChannel(int32_t channel = 0, float time = 0.0f);
  void UnpauseChannel(int32_t channel = 0, float time = 0.0f);
  void SetChannelVolumeInTime(int32_t channel, float volume, float time);
  std::size_t ChannelCount() const { return m_channels.size(); }

 private:
  void PopulateChannels();
  void UpdateChannels();
  void SaveAudioSettings();
  bool IsValidChannel(int32_t channel) const;

  IDelegate* m_delegate = nullptr;
  std::vector<AudioChannel*> m_channels;
  // Both switches start on, and that is what SFXEnabled and MusicEnabled report until something
  // sets them.
  bool m_sfxEnabled = true;
  bool m_musicEnabled = true;
};

}  // namespace PLAudio
