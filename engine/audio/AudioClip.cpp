/*
 * Makes audio clips from float samples, 16-bit samples or sound files. All three routes end in
 * FromPcm, which checks the format before it fills a clip, so a clip it returns has one or two
 * channels and whole frames. LoadFromFile hands the reason for a failure to its caller, while
 * Create logs it.
 */
#include "engine/audio/AudioClip.hpp"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/OggFile.hpp"
#include "engine/audio/WavFile.hpp"
#include "engine/core/Log.hpp"

namespace engine {

ENGINE_REGISTER(AudioClip, "Engine.AudioClip")

namespace {

bool ReadBytes(const std::string& file, std::vector<uint8_t>& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "cannot be read";
    return false;
  }
  return true;
}

std::string LowerExtension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 127 become where char is signed. ".WAV" gives ".wav".
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

// The channel test must come first, since the last test divides by the channel count. Seven stereo
// samples are refused (7 % 2 = 1); no samples at all pass as an empty clip. Reasons start with a
// verb so that callers can put the clip's name in front.
std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, PcmData pcm, std::string* error) {
  std::string reason;
  if (pcm.channels < 1 || pcm.channels > 2)
    reason = fmt::format("has {} channels; clips are mono or stereo", pcm.channels);
  else if (pcm.sampleRate < 1)
    reason = fmt::format("has an invalid sample rate ({} Hz)", pcm.sampleRate);
  else if (pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0)
    reason = fmt::format("holds {} samples, not a whole number of {}-channel frames", pcm.samples.size(),
                         pcm.channels);
  if (!reason.empty()) {
    if (error) *error = std::move(reason);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->samples_ = std::move(pcm.samples);
  clip->channels_ = pcm.channels;
  clip->sampleRate_ = pcm.sampleRate;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int32_t channels,
                                             int32_t sampleRate) {
  std::string error;
  // Copied because `name` is moved away before the error can be logged.
  const std::string label = name;
  auto clip = FromPcm(std::move(name), PcmData{std::move(interleaved), channels, sampleRate}, &error);
  if (!clip) Log::Error("AudioClip", "clip '{}' {}", label, error);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const int16_t> interleaved, int32_t channels,
                                             int32_t sampleRate) {
  std::vector<float> samples(interleaved.size());
  // -32768 becomes exactly -1, while 32767 stays just below 1.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = interleaved[i] / 32768.0f;
  return Create(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& file, std::string* error) {
  const std::string ext = LowerExtension(file);
  if (ext != ".wav" && ext != ".ogg") {
    if (error) *error = "is neither a .wav nor an .ogg file";
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ReadBytes(file, bytes, error)) return nullptr;
  PcmData pcm;
  const bool decoded = ext == ".wav" ? DecodeWav(bytes, pcm, error) : DecodeOgg(bytes, pcm, error);
  if (!decoded) return nullptr;
  // The clip is named after the file without folder or extension: "Sounds/Coin.wav" gives "Coin".
  return FromPcm(std::filesystem::path(file).stem().string(), std::move(pcm), error);
}

float AudioClip::length() const {
  // Divides in double because float cannot hold every frame count above 16777216. 66150 frames at
  // 44100 Hz give 1.5 seconds.
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frameCount()) / sampleRate_) : 0.0f;
}

bool AudioClip::OnLoaded(std::string* error) {
  // A clip described in a JSON asset file carries no samples.
  if (channels_ == 0) {
    if (error) *error = "audio clips load from .wav or .ogg files, not from JSON";
    return false;
  }
  return true;
}

}  // namespace engine
