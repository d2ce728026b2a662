/*
 * Opens the sound card or falls back to the null device, so callers get a device to drive either
 * way. One process-wide record holds the preferred kind and whether the speakers have failed; Open
 * consults it first and updates it after each try.
 */
#include "engine/audio/AudioOutput.hpp"

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/OpenALAudioDevice.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

struct OutputState {
  AudioOutputKind preferred = AudioOutputKind::None;
  bool speakersFailed = false;
};

OutputState& State() {
  static OutputState state;
  return state;
}

}  // namespace

void AudioOutput::SetDefault(AudioOutputKind kind) { State().preferred = kind; }

AudioOutputKind AudioOutput::Default() { return State().preferred; }

std::unique_ptr<AudioDevice> AudioOutput::Open(AudioOutputKind kind) {
  OutputState& s = State();
  if (kind == AudioOutputKind::None || s.speakersFailed) return std::make_unique<NullAudioDevice>();
  bool failed = false;
  auto device = OpenWithFallback([&](std::string* error) {
    auto opened = OpenALAudioDevice::Open(error);
    // OpenWithFallback hides a failure behind the null device, so the opener itself has to note it
    // for speakersFailed.
    failed = opened == nullptr;
    return opened;
  });
  s.speakersFailed = failed;
  return device;
}

std::unique_ptr<AudioDevice> AudioOutput::OpenWithFallback(const Opener& open) {
  std::string error;
  if (auto device = open(&error)) return device;
  Log::Info("Audio", "no sound output ({}); running silent", error.empty() ? "unknown reason" : error);
  return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
