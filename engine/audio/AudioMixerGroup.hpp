#pragma once
// One output bus of an audio mixer. Sources route into a group; its volume and
// the volumes of its parent groups scale everything routed there. A handle is
// cheap to copy and keeps the mixer's live volumes alive, so a source keeps its
// routing even after the mixer asset has been released.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;
struct AudioMixerState;

class AudioMixerGroup {
 public:
  AudioMixerGroup() = default;
  AudioMixerGroup(std::shared_ptr<AudioMixerState> state, int32_t index);

  // False for the empty handle (no routing: straight to the output).
  explicit operator bool() const { return state_ != nullptr; }
  const std::string& name() const;
  // Position in the mixer's ordered group list.
  int32_t index() const { return index_; }
  // The mixer asset; null once it has been released.
  AudioMixer* audioMixer() const;
  // Current volume of this group alone, in decibels.
  float volumeDb() const;
  // Linear gain of this group and all its parents at `now` (unscaled world seconds).
  float Gain(double now) const;

  bool operator==(const AudioMixerGroup& other) const {
    return state_ == other.state_ && index_ == other.index_;
  }

 private:
  std::shared_ptr<AudioMixerState> state_;
  int32_t index_ = -1;
};

}  // namespace engine
