#pragma once
// Silent output that keeps time with the frame loop, so sources still start,
// end and report isPlaying as they would on a sound card (headless runs, tests,
// machines without audio hardware).
#include "engine/audio/AudioDevice.hpp"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  std::string name() const override { return "null"; }
  std::size_t FramesWanted(double elapsedSeconds) override;
  bool WantsSamples() const override { return false; }
  void Write(const float*, std::size_t) override {}

 private:
  SampleFramePacer pacer_;
};

}  // namespace engine
