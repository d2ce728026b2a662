/*
 * Appends each written block to one growing sample vector, which WriteWav can save. With
 * Pace::Manual it asks for no frames, so the frame loop adds nothing.
 */
#include "engine/audio/OfflineAudioDevice.hpp"

#include "engine/audio/SoftwareMixer.hpp"

namespace engine {

std::size_t OfflineAudioDevice::FramesWanted(double elapsedSeconds) {
  return pace_ == Pace::FrameTime ? pacer_.Take(elapsedSeconds, SoftwareMixer::kSampleRate) : 0;
}

void OfflineAudioDevice::Write(const float* stereo, std::size_t frames) {
  // A frame is two floats, so 735 frames append 1470 values.
  samples_.insert(samples_.end(), stereo, stereo + 2 * frames);
}

bool OfflineAudioDevice::WriteWav(const std::string& path, WavSampleFormat format, std::string* error) const {
  return WriteWavFile(path, samples_, 2, SoftwareMixer::kSampleRate, format, error);
}

}  // namespace engine
