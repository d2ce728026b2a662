#pragma once
// Records the mix instead of playing it: for tests and offline renders. Paced
// by the frame loop (one frame of 1/60 s takes 735 frames), or, when Manual,
// only fed by AudioSystem::Render. The recording grows as it is fed; it is a
// tool for renders, not for long play.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/WavFile.hpp"

namespace engine {

class OfflineAudioDevice : public AudioDevice {
 public:
  enum class Pace { FrameTime, Manual };
  explicit OfflineAudioDevice(Pace pace = Pace::FrameTime) : pace_(pace) {}

  std::string name() const override { return "offline"; }
  std::size_t FramesWanted(double elapsedSeconds) override;
  void Write(const float* stereo, std::size_t frames) override;

  // Everything written so far, interleaved stereo at 44.1 kHz.
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frameCount() const { return samples_.size() / 2; }
  void Clear() { samples_.clear(); }
  bool WriteWav(const std::string& path, WavSampleFormat format, std::string* error) const;

 private:
  Pace pace_;
  SampleFramePacer pacer_;
  std::vector<float> samples_;
};

}  // namespace engine
