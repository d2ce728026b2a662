#pragma once
// The world's audio service. Audio sources register while enabled. Once per
// frame, in the render stage (after every Update, routine and LateUpdate), it
// copies each source's volume, mute, pitch and group gain into the software
// mixer, asks the device how many frames it takes, mixes exactly that many and
// hands them over, then removes temporary sources whose sound has ended.
// Everything runs on the main thread; the device never makes the frame wait
// (see AudioDevice).
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SoftwareMixer.hpp"
#include "engine/core/World.hpp"

namespace engine {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  static constexpr int32_t kSampleRate = SoftwareMixer::kSampleRate;
  // Frames mixed per pass; a frame's share is mixed in passes of at most this.
  static constexpr std::size_t kBlockFrames = 1024;

  // Opens the device AudioOutput::Default() names.
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // Replaces the output (tests pass an offline device); null gives the null device.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() const { return *device_; }
  SoftwareMixer& mixer() { return mixer_; }

  // Scales everything (the listener's volume).
  float masterVolume() const { return mixer_.masterGain(); }
  void SetMasterVolume(float volume);

  // Mixes `frames` frames at once into the device, outside the frame loop:
  // offline renders of exact length.
  void Render(std::size_t frames);

  std::size_t sourceCount() const { return sources_.size(); }

 private:
  friend class AudioSource;

  int32_t Register(AudioSource& source);
  void Unregister(AudioSource& source);
  // Copies the source's gain and pitch into its emitter.
  void Sync(const AudioSource& source);
  void WarnVoicesFull();

  void Update();
  void SyncAll();
  void MixInto(std::size_t frames);
  void RetireFinishedTemporarySources();

  World& world_;
  std::unique_ptr<AudioDevice> device_;
  SoftwareMixer mixer_;
  std::vector<AudioSource*> sources_;
  std::vector<float> block_;
  bool warnedVoicesFull_ = false;
};

}  // namespace engine
