/*
 * Turns a source's settings and play calls into voices on the audio system's mixer. Enabling
 * registers the source and gives it an emitter, which its voices share; playing needs that
 * emitter, and disabling stops the voices and gives it up. main_ names the voice of the main clip,
 * while one-shots are not tracked one by one. Calls that arrive without an emitter change only the
 * source's own fields.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER(AudioSource, "Engine.AudioSource")

AudioSource::~AudioSource() {
  // Normally OnDisable has left already; this covers teardown paths that skip it.
  if (system_ && systemIndex_ >= 0) system_->Unregister(*this);
}

void AudioSource::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_clip", m_clip);
  v.Field("m_volume", m_volume);
  v.Field("m_pitch", m_pitch);
  v.Field("m_loop", m_loop);
  v.Field("m_playOnAwake", m_playOnAwake);
  v.Field("m_mute", m_mute);
  v.Field("m_destroyWhenFinished", m_destroyWhenFinished);
  v.Field("m_output", m_output);
  // The cast picks the overload without a delay; a bare &AudioSource::Play would be ambiguous.
  v.Method("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play));
  v.Method("PlayDelayed", &AudioSource::PlayDelayed);
  v.Method("Stop", &AudioSource::Stop);
  v.Method("Pause", &AudioSource::Pause);
  v.Method("UnPause", &AudioSource::UnPause);
}

// ---- settings --------------------------------------------------------------------

void AudioSource::SetVolume(float volume) { m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Negative pitches become 0, so a clip never runs backwards; NaN falls back to normal speed.
void AudioSource::SetPitch(float pitch) { m_pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch); }

void AudioSource::SetLoop(bool loop) {
  m_loop = loop;
  if (system_ && emitter_ >= 0) system_->mixer().SetLoop(main_, loop);
}

// ---- lifecycle -------------------------------------------------------------------

void AudioSource::Awake() {
  // Content names its group by mixer and group name; resolve it once the fields are in.
  if (!output_ && m_output.mixer) {
    // Reached only if no group was set in code before, so such a group takes precedence over the
    // one named in content. The handle is copied, so later playback needs no lookup by name.
    if (const AudioMixerGroup* group = m_output.get())
      output_ = *group;
    else
      Log::Error(sceneObject()->Path(), "mixer '{}' has no group \"{}\"; the source plays unrouted",
                 m_output.mixer->path(), m_output.group);
  }
  // Reflection fills the fields directly, so the setters are run once to bring loaded values into
  // range.
  SetVolume(m_volume);
  SetPitch(m_pitch);
}

void AudioSource::OnEnable() {
  system_ = &sceneObject()->world()->GetSystem<AudioSystem>();
  emitter_ = system_->Register(*this);
  // Comes after Register because PlayableMixer refuses a source without an emitter.
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
  if (!system_) return;
  // Stop and Unregister both use emitter_, so it is cleared only after them. Unregister also
  // resets systemIndex_, which keeps the destructor from unregistering again.
  Stop();
  system_->Unregister(*this);
  emitter_ = -1;
  main_ = {};
}

// ---- playback --------------------------------------------------------------------

SoftwareMixer* AudioSource::PlayableMixer() {
  if (!system_ || emitter_ < 0) {
    Log::Warning(sceneObject() ? sceneObject()->Path() : "AudioSource", "cannot play a disabled audio source");
    return nullptr;
  }
  // Sends the current gain and pitch to the emitter before a new voice starts on it.
  system_->Sync(*this);
  return &system_->mixer();
}

void AudioSource::StartMain(uint64_t delaySamples) {
  SoftwareMixer* mixer = PlayableMixer();
  if (!mixer || !m_clip) return;
  mixer->Stop(main_);
  paused_ = false;
  mixer->SetEmitterPaused(emitter_, false);
  // The start time is in seconds and the mixer wants clip frames: 2 seconds into a 44100 Hz clip
  // is frame 88200. It is used up here, so the following Play starts at the beginning.
  const double startFrame = static_cast<double>(startTime_) * m_clip->sampleRate();
  startTime_ = 0;
  main_ = mixer->Start(emitter_, {m_clip.shared(), 1.0f, m_loop, delaySamples, startFrame});
  if (!main_) {
    system_->WarnVoicesFull();
    return;
  }
  // Temporary sources are removed only once this is set, so one that has yet to play is not taken
  // for finished.
  hasPlayed_ = true;
}

void AudioSource::Play() { StartMain(0); }

void AudioSource::Play(uint64_t delaySamples) { StartMain(delaySamples); }

void AudioSource::PlayDelayed(float delaySeconds) {
  // At 44.1 kHz, 0.5 seconds gives 22050 samples. Negative delays become 0, and so does NaN,
  // because max returns its first argument when the comparison fails.
  const double samples = std::max(0.0, static_cast<double>(delaySeconds) * AudioSystem::kSampleRate);
  StartMain(static_cast<uint64_t>(std::llround(samples)));
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning(sceneObject() ? sceneObject()->Path() : "AudioSource", "PlayOneShot was given no clip");
    return;
  }
  SoftwareMixer* mixer = PlayableMixer();
  if (!mixer) return;
  // Unlike the source's volume, the scale has no upper limit, so a one-shot can be louder than the
  // main clip.
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
  if (!mixer->Start(emitter_, {clip.shared(), scale, false, 0, 0})) {
    system_->WarnVoicesFull();
    return;
  }
  hasPlayed_ = true;
}

// Ends one-shots as well as the main clip, and forgets a start time set earlier. hasPlayed_ stays
// set, so a temporary source that is stopped still gets removed.
void AudioSource::Stop() {
  paused_ = false;
  startTime_ = 0;
  if (!system_ || emitter_ < 0) return;
  system_->mixer().StopAll(emitter_);
  system_->mixer().SetEmitterPaused(emitter_, false);
  main_ = {};
}

void AudioSource::Pause() {
  paused_ = true;
  if (system_ && emitter_ >= 0) system_->mixer().SetEmitterPaused(emitter_, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (system_ && emitter_ >= 0) system_->mixer().SetEmitterPaused(emitter_, false);
}

// Counts all voices of the emitter, so a one-shot alone makes this true while time() still returns
// 0.
bool AudioSource::isPlaying() const {
  return system_ && emitter_ >= 0 && !paused_ && system_->mixer().ActiveVoices(emitter_) > 0;
}

float AudioSource::time() const {
  if (!system_ || !m_clip || !system_->mixer().IsActive(main_)) return 0.0f;
  return static_cast<float>(system_->mixer().Position(main_) / m_clip->sampleRate());
}

void AudioSource::SetTime(float seconds) {
  const float t = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
  if (system_ && m_clip && system_->mixer().IsActive(main_)) {
    system_->mixer().SetPosition(main_, static_cast<double>(t) * m_clip->sampleRate());
    return;
  }
  // With no main clip active, the time waits here for StartMain; Stop discards it.
  startTime_ = t;
}

int32_t AudioSource::timeSamples() const {
  if (!system_ || !system_->mixer().IsActive(main_)) return 0;
  return static_cast<int32_t>(system_->mixer().Position(main_));
}

// The returned source belongs to the temporary object, so the pointer must not be used after the
// sound has ended.
AudioSource* AudioSource::PlayClipAtPoint(const AssetRef<AudioClip>& clip, Vec3 position, float volume,
                                          const AudioMixerGroup& output) {
  World* world = World::Current();
  if (!world || !clip) return nullptr;
  SceneObject* object = world->CreateObject("One shot audio");
  object->transform()->SetPosition(position);
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->SetVolume(volume);
  source->SetOutputAudioMixerGroup(output);
  source->SetDestroyWhenFinished(true);
  // Called last so that the voice starts with the clip, volume and group set above.
  source->Play();
  return source;
}

}  // namespace engine
