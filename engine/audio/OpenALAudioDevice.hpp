#pragma once
// The sound card through OpenAL Soft (desktop, and the browser's OpenAL): one
// streaming source fed with a few queued 16-bit buffers. Each frame the device
// takes back the buffers the hardware has played and asks for exactly that many
// frames; it never waits for the hardware. If a frame stalls for longer than the
// queue lasts (about 93 ms), the output underruns briefly and restarts.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

class OpenALAudioDevice : public AudioDevice {
 public:
  static constexpr std::size_t kBufferCount = 4;
  static constexpr std::size_t kBufferFrames = 1024;

  // Null with `error` set when there is no device to open (or no OpenAL in this build).
  static std::unique_ptr<AudioDevice> Open(std::string* error);
};

}  // namespace engine
