/*
 * Answers a group handle's questions by looking up its index in the shared mixer state, with
 * neutral values (no name, 0 dB, gain 1) for the empty handle.
 */
#include "engine/audio/AudioMixerGroup.hpp"

#include "engine/audio/AudioMixerState.hpp"

namespace engine {

namespace {
// name() returns a reference, so the empty handle needs a string that outlives the call.
const std::string kNoName;
}

AudioMixerGroup::AudioMixerGroup(std::shared_ptr<AudioMixerState> state, int32_t index)
    : state_(std::move(state)), index_(index) {}

const std::string& AudioMixerGroup::name() const {
  return state_ ? state_->groupNames[static_cast<std::size_t>(index_)] : kNoName;
}

AudioMixer* AudioMixerGroup::audioMixer() const { return state_ ? state_->owner : nullptr; }

float AudioMixerGroup::volumeDb() const { return state_ ? state_->GroupDb(index_, AudioClockNow()) : 0.0f; }

float AudioMixerGroup::Gain(double now) const { return state_ ? state_->GroupGain(index_, now) : 1.0f; }

}  // namespace engine
