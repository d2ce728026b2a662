#pragma once
// Plays clips into the mix. One main clip (Play, with an optional delay, and
// loop) plus any number of overlapping one-shots (PlayOneShot), all sharing
// the source's volume, mute, pitch, pause and output group.
//
//  - isPlaying: something is playing or waiting out its delay, and the source is
//    not paused.
//  - Gain of the main clip: volume × (mute ? 0 : 1) × the output group's gain;
//    a one-shot's gain is the same times its volume scale.
//  - Pitch is the playback rate of everything on the source (2 = an octave up,
//    twice as fast), within [0, 3].
//  - Delays count output samples at 44.1 kHz from the next mixed block, so a
//    delay of 44100 starts the clip one second after the frame that asked.
//  - A paused source holds everything in place, delays included; a one-shot
//    started while paused waits for UnPause. Play lifts the pause.
//  - Disabling the source (or its object) stops everything; enabling it plays
//    the clip again if playOnAwake is set.
//  - A source marked destroyWhenFinished removes its object in the frame its
//    last sound ends (temporary sources, see PlayClipAtPoint).
#include <cstdint>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioMixerRefs.hpp"
#include "engine/audio/SoftwareMixer.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
  ENGINE_OBJECT(AudioSource, Behaviour)
 public:
  static constexpr float kMaxPitch = 3.0f;

  AudioSource() = default;
  ~AudioSource() override;

  void Reflect(ReflectVisitor& v) override;

  // Settings ----------------------------------------------------------------------
  const AssetRef<AudioClip>& clip() const { return m_clip; }
  // Takes effect at the next Play; the clip playing now carries on.
  void SetClip(AssetRef<AudioClip> clip) { m_clip = std::move(clip); }
  float volume() const { return m_volume; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  float pitch() const { return m_pitch; }
  void SetPitch(float pitch);
  bool loop() const { return m_loop; }
  // Applies to the main clip at once, also while it plays.
  void SetLoop(bool loop);
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
  bool mute() const { return m_mute; }
  void SetMute(bool mute) { m_mute = mute; }
  // The empty group routes straight to the output.
  const AudioMixerGroup& outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(AudioMixerGroup group) { output_ = std::move(group); }
  bool destroyWhenFinished() const { return m_destroyWhenFinished; }
  void SetDestroyWhenFinished(bool destroy) { m_destroyWhenFinished = destroy; }

  // Playback ----------------------------------------------------------------------
  // Starts the clip from the beginning (or from the time set while stopped),
  // replacing the main clip if it was playing and lifting a pause.
  void Play();
  void Play(uint64_t delaySamples);
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Position of the main clip in seconds; 0 when it is not playing.
  float time() const;
  // Moves the playing main clip, or sets where the next Play starts.
  void SetTime(float seconds);
  // Position of the main clip in clip frames.
  int32_t timeSamples() const;

  // Plays the clip once on a temporary source at `position`, on a new object
  // "One shot audio" that is destroyed when the clip ends. Null (and nothing
  // made) without a current world or a clip.
  static AudioSource* PlayClipAtPoint(const AssetRef<AudioClip>& clip, Vec3 position, float volume = 1.0f,
                                      const AudioMixerGroup& output = {});

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  // The mixer when the source can play now; null (with a warning) otherwise.
  SoftwareMixer* PlayableMixer();
  void StartMain(uint64_t delaySamples);

  AssetRef<AudioClip> m_clip;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  bool m_loop = false;
  bool m_playOnAwake = true;
  bool m_mute = false;
  bool m_destroyWhenFinished = false;
  AudioMixerGroupRef m_output;

  AudioMixerGroup output_;
  AudioSystem* system_ = nullptr;
  int32_t systemIndex_ = -1;
  int32_t emitter_ = -1;
  VoiceId main_;
  float startTime_ = 0;
  bool paused_ = false;
  bool hasPlayed_ = false;
};

}  // namespace engine
