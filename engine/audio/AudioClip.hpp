#pragma once
// Sampled sound: interleaved float PCM, mono or stereo, at the rate it was made
// with (the mixer resamples to its output rate while playing). Loaded from .wav
// and .ogg files through Resources, or made in code with Create.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/PcmData.hpp"
#include "engine/core/Asset.hpp"

namespace engine {

class AudioClip : public Asset {
  ENGINE_OBJECT(AudioClip, Asset)
 public:
  // Null (with the reason logged) unless channels is 1 or 2, the rate is positive
  // and the sample count is a whole number of frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int32_t channels,
                                           int32_t sampleRate);
  // 16-bit samples, scaled so that 32768 is full scale.
  static std::shared_ptr<AudioClip> Create(std::string name, std::span<const int16_t> interleaved, int32_t channels,
                                           int32_t sampleRate);
  // Decodes a .wav or .ogg file (by its extension); null with `error` set (the
  // reason, without the path) when the file cannot be used.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& file, std::string* error);

  const std::string& name() const { return name_; }
  int32_t channels() const { return channels_; }
  int32_t sampleRate() const { return sampleRate_; }
  // Frames, that is samples per channel.
  std::size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Length in seconds at the clip's own rate.
  float length() const;
  // Interleaved samples.
  std::span<const float> samples() const { return samples_; }

  bool OnLoaded(std::string* error) override;

 private:
  static std::shared_ptr<AudioClip> FromPcm(std::string name, PcmData pcm, std::string* error);

  std::string name_;
  std::vector<float> samples_;
  int32_t channels_ = 0;
  int32_t sampleRate_ = 0;
};

}  // namespace engine
