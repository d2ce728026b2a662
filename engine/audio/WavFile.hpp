#pragma once
// RIFF/WAVE reading and writing. The reader takes integer PCM of 8, 16, 24 or
// 32 bits and IEEE float of 32 or 64 bits (plain or WAVE_FORMAT_EXTENSIBLE),
// mono or stereo; anything else, and any file that is cut short, is refused
// with the reason in `error`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/PcmData.hpp"

namespace engine {

enum class WavSampleFormat { UInt8, Int16, Int24, Int32, Float32 };

bool DecodeWav(std::span<const uint8_t> bytes, PcmData& out, std::string* error);

// Integer formats clamp to [-1, 1] and round to the nearest step; Float32 keeps
// the samples as they are.
std::vector<uint8_t> EncodeWav(std::span<const float> interleaved, int32_t channels, int32_t sampleRate,
                               WavSampleFormat format);
bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int32_t channels,
                  int32_t sampleRate, WavSampleFormat format, std::string* error);

}  // namespace engine
