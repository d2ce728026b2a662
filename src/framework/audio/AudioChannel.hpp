#pragma once
// One numbered channel of the audio manager: its own audio source routed into
// one mixer group, a base volume for Play, and pause/unpause with optional fades.
// Lives on its own scene object, made by the manager.
#include <cstdint>
#include <functional>

#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/core/Routine.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"

namespace engine {
class AudioSource;
}

namespace PLAudio {

struct AudioClipReference;

class AudioChannel : public PLCore::Utils::BaseBehaviour {
  ENGINE_OBJECT(AudioChannel, PLCore::Utils::BaseBehaviour)
 public:
  void Reflect(engine::ReflectVisitor& v) override;

  // Adds the channel's audio source to its object and routes it into `mixerGroup`.
  void Init(engine::AudioMixerGroup mixerGroup);

  void SetVolume(float volume = 1.0f) { m_baseVolume = volume; }
  float GetVolume() const { return m_baseVolume; }
  bool GetChannelPaused() const { return m_channelPaused; }
  engine::AudioSource* GetAudioSource() const;
  const engine::AudioMixerGroup& GetAudioMixerGroup() const { return m_audioMixerGroup; }
  void SetLooping(bool looping);

  // Plays the clip at base volume × clip volume. A busy channel is taken over only
  // with `force`. `callback` runs one clip length after the start.
  void Play(const AudioClipReference* clip, uint64_t delay = 0, bool force = true, bool looping = false,
            std::function<void()> callback = {}, float pitch = 1.0f);
  // Overlaps the clip on the channel at clip volume × `volume` (the base volume
  // does not apply); the pitch then applies to everything on the channel.
  void PlayOneShot(const AudioClipReference* clip, float volume = 1.0f, float pitch = 1.0f);
  void Stop();
  // With a time, fades to silence and then pauses.
  void Pause(float time = 0.0f);
  // With a time, resumes and fades back to the base volume.
  void Unpause(float time = 0.0f);

 private:
  void PauseOrUnpause(bool pause, float time);
  engine::Routine InvokeCallbackAfter(float seconds);
  engine::Routine FadeTo(float targetVolume, float time);

  float m_baseVolume = 1.0f;
  engine::Ref<engine::AudioSource> m_audioSource;
  std::function<void()> m_callback;
  engine::AudioMixerGroup m_audioMixerGroup;
  bool m_channelPaused = false;
  engine::RoutineHandle m_pauseFn;
};

}  // namespace PLAudio
