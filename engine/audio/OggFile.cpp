/*
 * Decodes a whole Ogg Vorbis stream from memory in chunks. The stream is opened and its format
 * checked before samples are gathered in a local PcmData, which is moved to the caller's only on
 * success.
 */
#include "engine/audio/OggFile.hpp"

#include <fmt/format.h>

#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Closes the decoder on every way out.
struct VorbisHandle {
  stb_vorbis* v = nullptr;
  ~VorbisHandle() {
    if (v) stb_vorbis_close(v);
  }
};

constexpr int kChunkFrames = 4096;

}  // namespace

bool DecodeOgg(std::span<const uint8_t> bytes, PcmData& out, std::string* error) {
  // The decoder takes its length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(error, "is too large to decode");
  int code = 0;
  VorbisHandle handle;
  handle.v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
  if (!handle.v) return Fail(error, fmt::format("not a valid Ogg Vorbis stream (decoder error {})", code));
  const stb_vorbis_info info = stb_vorbis_get_info(handle.v);
  if (info.channels < 1 || info.channels > 2)
    return Fail(error, fmt::format("has {} channels; clips are mono or stereo", info.channels));
  if (info.sample_rate < 1 || info.sample_rate > static_cast<unsigned>(INT32_MAX))
    return Fail(error, "has an invalid sample rate");

  PcmData pcm;
  pcm.channels = info.channels;
  pcm.sampleRate = static_cast<int32_t>(info.sample_rate);
  // The stated length is a hint only; decoding goes on until the stream ends.
  const unsigned stated = stb_vorbis_stream_length_in_samples(handle.v);
  // Reserving only saves reallocations. The upper bound keeps a absurd stated length from claiming
  // a huge block of memory up front.
  if (stated > 0 && stated < (1u << 28)) pcm.samples.reserve(static_cast<std::size_t>(stated) * info.channels);
  float chunk[kChunkFrames * 2];
  for (;;) {
    // The last argument counts floats, not frames, while the result counts frames per channel:
    // 4096 stereo frames need 8192 floats.
    const int frames = stb_vorbis_get_samples_float_interleaved(handle.v, info.channels, chunk, kChunkFrames * info.channels);
    if (frames <= 0) break;
    pcm.samples.insert(pcm.samples.end(), chunk, chunk + frames * info.channels);
  }
  if (pcm.samples.empty()) return Fail(error, "holds no audio that could be decoded");
  // Reached only with samples in hand, so out keeps its old content on every failure.
  out = std::move(pcm);
  return true;
}

}  // namespace engine
