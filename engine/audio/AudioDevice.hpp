#pragma once
// Where the mix goes. Once per frame, on the main thread, the audio system asks
// the device how many frames it takes now, mixes exactly that many and hands
// them over. A device never blocks: a sound card back end keeps a few buffers
// queued and asks only for the ones its hardware has already played.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string name() const = 0;
  // Stereo frames at 44.1 kHz the device takes now; `elapsedSeconds` is the
  // frame's unscaled time step, for devices that keep time by the frame loop.
  virtual std::size_t FramesWanted(double elapsedSeconds) = 0;
  // False for outputs nobody hears: the mixer then only moves its voices on.
  virtual bool WantsSamples() const { return true; }
  // Interleaved stereo floats, 2 × frames values.
  virtual void Write(const float* stereo, std::size_t frames) = 0;
};

// Turns frame time steps into whole output frames, carrying the remainder so
// the count never drifts from the clock.
class SampleFramePacer {
 public:
  std::size_t Take(double elapsedSeconds, int32_t sampleRate) {
    if (elapsedSeconds > 0) pending_ += elapsedSeconds * sampleRate;
    const auto whole = static_cast<std::size_t>(pending_);
    pending_ -= static_cast<double>(whole);
    return whole;
  }

 private:
  double pending_ = 0;
};

}  // namespace engine
