#pragma once
// A stored set of group volumes of one mixer. TransitionTo(0) switches the
// mixer to it at once (the next mixed block already uses the new volumes);
// a positive time glides every group there, linearly in decibels, over that
// many seconds of unscaled world time.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;
struct AudioMixerState;

class AudioMixerSnapshot {
 public:
  AudioMixerSnapshot() = default;
  AudioMixerSnapshot(std::shared_ptr<AudioMixerState> state, int32_t index);

  explicit operator bool() const { return state_ != nullptr; }
  const std::string& name() const;
  int32_t index() const { return index_; }
  AudioMixer* audioMixer() const;
  void TransitionTo(float timeToReach) const;
  // True when this is the snapshot the mixer last moved to.
  bool IsCurrent() const;

  bool operator==(const AudioMixerSnapshot& other) const {
    return state_ == other.state_ && index_ == other.index_;
  }

 private:
  std::shared_ptr<AudioMixerState> state_;
  int32_t index_ = -1;
};

}  // namespace engine
