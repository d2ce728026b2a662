#pragma once
// Decoded audio as the decoders hand it over: interleaved float samples in
// [-1, 1], one or two channels, at the file's own sample rate.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PcmData {
  std::vector<float> samples;  // interleaved: L R L R ... for stereo
  int32_t channels = 0;
  int32_t sampleRate = 0;

  std::size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

}  // namespace engine
