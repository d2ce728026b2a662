/*
 * Drives the mixer once per frame for the sources registered with it. Update copies each source's
 * settings to its emitter, mixes as many frames as the device asks for, and then clears away
 * finished voices and temporary sources. Sources and system point at each other, so Register,
 * Unregister and the destructor have to keep both sides in step.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// The block holds two samples for each frame.
AudioSystem::AudioSystem(World& world)
    : world_(world), device_(AudioOutput::Open(AudioOutput::Default())), block_(2 * kBlockFrames) {
  world.AddStageWork(FrameStage::Render, [this] { Update(); });
}

AudioSystem::~AudioSystem() {
  // Sources outlive the system only while the world tears down; they must not call back.
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // device_ is never left null, so the mixing code can use it without a check.
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::SetMasterVolume(float volume) { mixer_.SetMasterGain(std::clamp(volume, 0.0f, 1.0f)); }

// Returns the new emitter, which the caller must store in emitter_ because Sync and Unregister
// read it from there.
int32_t AudioSystem::Register(AudioSource& source) {
  source.systemIndex_ = static_cast<int32_t>(sources_.size());
  sources_.push_back(&source);
  return mixer_.AddEmitter();
}

void AudioSystem::Unregister(AudioSource& source) {
  if (source.systemIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(source.systemIndex_);
  // Order does not matter to the mix, so the last source fills the gap.
  sources_[index] = sources_.back();
  // Removing index 1 of four moves the source at 3 into its place, so its stored index becomes 1.
  // If the source being removed is itself the last, this writes its own index back, which is why
  // the reset to -1 comes afterwards.
  sources_[index]->systemIndex_ = static_cast<int32_t>(index);
  sources_.pop_back();
  source.systemIndex_ = -1;
  mixer_.RemoveEmitter(source.emitter_);
}

void AudioSystem::Sync(const AudioSource& source) {
  const float group = source.output_.Gain(world_.clock().unscaledTime);
  // Volume 0.5 in a group with gain 0.1 gives 0.05. Muting changes only the gain and stops no
  // voice.
  mixer_.SetEmitterGain(source.emitter_, source.m_mute ? 0.0f : source.m_volume * group);
  mixer_.SetEmitterPitch(source.emitter_, source.m_pitch);
}

void AudioSystem::WarnVoicesFull() {
  if (warnedVoicesFull_) return;
  // The warning is given once for each system, however many sounds are dropped.
  warnedVoicesFull_ = true;
  Log::Warning("Audio", "all {} voices are playing; further sounds are dropped", mixer_.voiceCapacity());
}

void AudioSystem::SyncAll() {
  for (const AudioSource* s : sources_) Sync(*s);
}

void AudioSystem::MixInto(std::size_t frames) {
  if (!device_->WantsSamples()) {
    // The device takes no samples, but the voices must still move on so that clips end on time.
    mixer_.Advance(frames);
    return;
  }
  while (frames > 0) {
    // Requests larger than block_ are split: two and a half blocks become two full writes and one
    // half.
    const std::size_t n = std::min(frames, kBlockFrames);
    mixer_.Mix(block_.data(), n);
    device_->Write(block_.data(), n);
    frames -= n;
  }
}

void AudioSystem::RetireFinishedTemporarySources() {
  // A paused source is kept even when it has no active voices.
  for (AudioSource* s : sources_)
    if (s->m_destroyWhenFinished && s->hasPlayed_ && !s->paused_ && mixer_.ActiveVoices(s->emitter_) == 0)
      world_.Destroy(s->sceneObject());
}

void AudioSystem::Update() {
  SyncAll();
  // Mixing comes after SyncAll so that this frame's settings are heard, and before retirement so
  // that a sound ending in this mix removes its object in the same frame.
  MixInto(device_->FramesWanted(world_.clock().unscaledDeltaTime));
  mixer_.ReleaseFinished();
  RetireFinishedTemporarySources();
}

// Mixes a length chosen by the caller instead of the device, and leaves finished temporary sources
// for the next Update.
void AudioSystem::Render(std::size_t frames) {
  SyncAll();
  MixInto(frames);
  mixer_.ReleaseFinished();
}

}  // namespace engine
