#pragma once
// Generated clips and measurements on rendered stereo buffers, shared by the audio tests.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/OfflineAudioDevice.hpp"

namespace audio_test {

constexpr std::size_t kFrameSamples = 735;  // output frames mixed per 1/60 s step

inline std::shared_ptr<engine::AudioClip> ConstantClip(float value, std::size_t frames, int32_t rate = 44100) {
  return engine::AudioClip::Create("constant", std::vector<float>(frames, value), 1, rate);
}

// Sample i holds i × step, so a read position shows in the output.
inline std::shared_ptr<engine::AudioClip> RampClip(std::size_t frames, float step, int32_t rate = 44100) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) * step;
  return engine::AudioClip::Create("ramp", std::move(samples), 1, rate);
}

inline std::shared_ptr<engine::AudioClip> SineClip(float hz, float amplitude, std::size_t frames, int32_t rate = 44100) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return engine::AudioClip::Create("sine", std::move(samples), 1, rate);
}

// Left channel sample of output frame i.
inline float Left(const engine::OfflineAudioDevice& out, std::size_t frame) { return out.samples()[2 * frame]; }
inline float Right(const engine::OfflineAudioDevice& out, std::size_t frame) { return out.samples()[2 * frame + 1]; }

// Root mean square of the left channel over output frames [begin, end).
inline double Rms(const engine::OfflineAudioDevice& out, std::size_t begin, std::size_t end) {
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(Left(out, i)) * Left(out, i);
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// First output frame from `from` on whose left sample is not zero; frameCount() if none.
inline std::size_t FirstSounding(const engine::OfflineAudioDevice& out, std::size_t from = 0) {
  for (std::size_t i = from; i < out.frameCount(); ++i)
    if (Left(out, i) != 0.0f) return i;
  return out.frameCount();
}

inline std::size_t SoundingFrames(const engine::OfflineAudioDevice& out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < out.frameCount(); ++i)
    if (Left(out, i) != 0.0f) ++n;
  return n;
}

// Gives the world's audio system an offline output and returns it.
inline engine::OfflineAudioDevice& RecordOutput(engine::AudioSystem& audio) {
  auto device = std::make_unique<engine::OfflineAudioDevice>();
  engine::OfflineAudioDevice& ref = *device;
  audio.SetDevice(std::move(device));
  return ref;
}

inline std::string TestDataDir() {
  const char* dir = std::getenv("HOSPITAL_TEST_DATA");
  return std::string(dir && *dir ? dir : ".") + "/data";
}

}  // namespace audio_test
