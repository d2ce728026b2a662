/*
 * Drives one audio source: full playback with a delayed callback, overlapping one-shots, and
 * pausing that is instant or faded. Init has to run first, since it creates the source; without a
 * source the playback calls return quietly. The callback wait and the fades are routines of this
 * component, and a new pause or unpause replaces the fade still running.
 */
#include "src/framework/audio/AudioChannel.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "src/framework/audio/AudioClipReference.hpp"

namespace PLAudio {

ENGINE_REGISTER(AudioChannel, "PLAudio.AudioChannel")

void AudioChannel::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_baseVolume", m_baseVolume);
}

void AudioChannel::Init(engine::AudioMixerGroup mixerGroup) {
  m_audioMixerGroup = std::move(mixerGroup);
  auto* source = sceneObject()->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetOutputAudioMixerGroup(m_audioMixerGroup);
  m_audioSource = source;
}

engine::AudioSource* AudioChannel::GetAudioSource() const { return m_audioSource.get(); }

void AudioChannel::SetLooping(bool looping) {
  if (engine::AudioSource* source = m_audioSource.get()) source->SetLoop(looping);
}

void AudioChannel::Play(const AudioClipReference* clip, uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch) {
  engine::AudioSource* source = m_audioSource.get();
  if (!source || !clip || !clip->HasClip()) return;
  // Without force a busy channel drops the whole request, so the current clip, pitch and pending
  // callback stay untouched.
  if (source->isPlaying() && !force) return;
  source->SetClip(clip->audioClip);
  source->SetPitch(pitch);
  m_callback = std::move(callback);
  // A base volume of 0.5 and a clip volume of 0.8 give 0.4. SetVolume alone leaves a clip already
  // playing as it is, because the product is taken only here.
  source->SetVolume(m_baseVolume * clip->volume);
  source->SetLoop(looping);
  // The wait is the clip's own length: pitch, delay and looping do not change it.
  StartRoutine(InvokeCallbackAfter(clip->audioClip->length()));
  source->Play(delay);
}

engine::Routine AudioChannel::InvokeCallbackAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // The callback of the latest Play, which may differ from the one of this start.
  if (m_callback) m_callback();
}

void AudioChannel::PlayOneShot(const AudioClipReference* clip, float volume, float pitch) {
  engine::AudioSource* source = m_audioSource.get();
  if (!source || !clip || !clip->HasClip()) return;
  source->PlayOneShot(clip->audioClip, clip->volume * volume);
  source->SetPitch(pitch);
}

void AudioChannel::Stop() {
  if (engine::AudioSource* source = m_audioSource.get()) source->Stop();
}

void AudioChannel::Pause(float time) { PauseOrUnpause(true, time); }

void AudioChannel::Unpause(float time) { PauseOrUnpause(false, time); }

void AudioChannel::PauseOrUnpause(bool pause, float time) {
  // Recorded before the source is looked up, so GetChannelPaused reports the latest request even
  // during a fade or with no source.
  m_channelPaused = pause;
  engine::AudioSource* source = m_audioSource.get();
  if (!source) return;
  // A fade still running would undo an instant change when it ends.
  StopRoutine(m_pauseFn);
  m_pauseFn = {};
  if (engine::Approximately(time, 0.0f)) {
    if (pause)
      source->Pause();
    else
      source->UnPause();
    return;
  }
  m_pauseFn = StartRoutine(FadeTo(pause ? 0.0f : m_baseVolume, time));
}

engine::Routine AudioChannel::FadeTo(float targetVolume, float time) {
  engine::AudioSource* source = m_audioSource.get();
  if (!source) co_return;
  // A fade that replaces another starts from the volume reached so far, so there is no jump.
  const float start = source->volume();
  float elapsed = 0.0f;
  // Also after an instant pause, which keeps the volume: a fade up must be heard.
  if (targetVolume > 0.0f && source->isPaused()) source->UnPause();
  for (;;) {
    // Fetched again after every wait, because the source can be gone by the next frame.
    source = m_audioSource.get();
    if (!source) co_return;
    // Reaching the target early also ends the fade. The exact target is set, and a target of zero
    // then pauses the source.
    if (engine::Approximately(source->volume(), targetVolume) || elapsed >= time) {
      source->SetVolume(targetVolume);
      if (targetVolume <= 0.0f) source->Pause();
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    // From 1 to 0 over 2 seconds, an elapsed time of 0.5 gives 0.75.
    source->SetVolume(engine::Lerp(start, targetVolume, elapsed / time));
    co_await engine::NextFrame{};
  }
}

}  // namespace PLAudio
