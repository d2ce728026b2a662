/*
 * Forwards a snapshot handle's calls to the shared mixer state by index; on an empty handle they
 * do nothing or return an empty answer.
 */
#include "engine/audio/AudioMixerSnapshot.hpp"

#include "engine/audio/AudioMixerState.hpp"

namespace engine {

namespace {
const std::string kNoName;
}

AudioMixerSnapshot::AudioMixerSnapshot(std::shared_ptr<AudioMixerState> state, int32_t index)
    : state_(std::move(state)), index_(index) {}

const std::string& AudioMixerSnapshot::name() const {
  return state_ ? state_->snapshotNames[static_cast<std::size_t>(index_)] : kNoName;
}

AudioMixer* AudioMixerSnapshot::audioMixer() const { return state_ ? state_->owner : nullptr; }

void AudioMixerSnapshot::TransitionTo(float timeToReach) const {
  if (state_) state_->TransitionTo(index_, timeToReach, AudioClockNow());
}

// TransitionTo sets currentSnapshot when a glide begins, so this is already true while the volumes
// are still moving.
bool AudioMixerSnapshot::IsCurrent() const { return state_ && state_->currentSnapshot == index_; }

}  // namespace engine
