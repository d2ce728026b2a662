#pragma once
// Chooses the device that new audio systems open. The default is None (the
// silent null device, which still keeps time): tests and the headless runner
// never touch a sound card. The game asks for Speakers at start-up; if no
// device can be opened it runs with the null device and logs one notice.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

enum class AudioOutputKind { None, Speakers };

class AudioOutput {
 public:
  static void SetDefault(AudioOutputKind kind);
  static AudioOutputKind Default();

  // Speakers tries the sound card once per process; after a failure every later
  // call gives the null device without trying (or logging) again.
  static std::unique_ptr<AudioDevice> Open(AudioOutputKind kind);

  using Opener = std::function<std::unique_ptr<AudioDevice>(std::string* error)>;
  // `open`'s device, or the null device and one logged notice with the reason.
  static std::unique_ptr<AudioDevice> OpenWithFallback(const Opener& open);
};

}  // namespace engine
