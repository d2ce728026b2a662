/*
 * Turns elapsed time into a frame count through the pacer, at the mixer's sample rate.
 */
#include "engine/audio/NullAudioDevice.hpp"

#include "engine/audio/SoftwareMixer.hpp"

namespace engine {

std::size_t NullAudioDevice::FramesWanted(double elapsedSeconds) {
  return pacer_.Take(elapsedSeconds, SoftwareMixer::kSampleRate);
}

}  // namespace engine
