#pragma once
// The mixer proper: plays voices (a clip, a read position, a start delay) into
// an interleaved stereo float buffer at 44.1 kHz. Every voice belongs to an
// emitter (one per audio source) whose gain, pitch and pause it follows.
// Clips at other rates, and pitch, are resampled by linear interpolation; a
// mono clip feeds both channels at full level. Gain changes of a sounding voice
// glide over a few samples so volume steps do not click; a voice starts at its
// gain from the first sample.
//
// Main thread only: voices and emitters are fixed-size tables filled once, and
// Mix/Advance neither allocate nor free (finished voices keep their clip until
// ReleaseFinished, called after mixing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class AudioClip;

struct VoiceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
};

class SoftwareMixer {
 public:
  static constexpr int32_t kSampleRate = 44100;
  static constexpr std::size_t kDefaultVoiceCapacity = 128;
  // Length of the glide when a sounding voice's gain changes (about 1.5 ms).
  static constexpr std::size_t kGainGlideFrames = 64;

  explicit SoftwareMixer(std::size_t voiceCapacity = kDefaultVoiceCapacity);
  ~SoftwareMixer();
  SoftwareMixer(const SoftwareMixer&) = delete;
  SoftwareMixer& operator=(const SoftwareMixer&) = delete;

  // Emitters --------------------------------------------------------------------
  int32_t AddEmitter();
  // Stops the emitter's voices and frees its slot.
  void RemoveEmitter(int32_t emitter);
  void SetEmitterGain(int32_t emitter, float gain) { emitters_[static_cast<std::size_t>(emitter)].gain = gain; }
  // Playback rate factor: 2 plays an octave up and twice as fast.
  void SetEmitterPitch(int32_t emitter, float pitch) { emitters_[static_cast<std::size_t>(emitter)].pitch = pitch; }
  // A paused emitter's voices hold their place (delays included) and are silent.
  void SetEmitterPaused(int32_t emitter, bool paused);
  // Voices started and not yet finished or stopped, paused ones included.
  int32_t ActiveVoices(int32_t emitter) const;

  // Voices ----------------------------------------------------------------------
  struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    float gainScale = 1.0f;        // on top of the emitter gain
    bool loop = false;
    uint64_t delayFrames = 0;      // output frames of silence before the first sample
    double startFrame = 0;         // read position in clip frames
  };
  // An empty id when the clip is missing or every voice is busy.
  VoiceId Start(int32_t emitter, VoiceStart start);
  void Stop(VoiceId voice);
  void StopAll(int32_t emitter);
  bool IsActive(VoiceId voice) const;
  // Read position in clip frames (the start position while the delay runs).
  double Position(VoiceId voice) const;
  void SetPosition(VoiceId voice, double clipFrame);
  void SetLoop(VoiceId voice, bool loop);

  // Output ----------------------------------------------------------------------
  void SetMasterGain(float gain) { masterGain_ = gain; }
  float masterGain() const { return masterGain_; }
  // Writes `frames` stereo frames (2 × frames floats) and moves every voice on.
  void Mix(float* stereo, std::size_t frames);
  // Moves every voice on as Mix would, without producing samples (silent outputs).
  void Advance(std::size_t frames);
  // Lets go of the clips of voices that finished; outside the mix.
  void ReleaseFinished();

  std::size_t voiceCapacity() const { return voices_.size(); }
  std::size_t activeVoiceCount() const;

 private:
  struct Emitter {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
    bool used = false;
    int32_t activeVoices = 0;
  };
  struct Voice {
    uint32_t generation = 1;
    bool active = false;
    int32_t emitter = -1;
    std::shared_ptr<const AudioClip> clip;
    const float* data = nullptr;
    std::size_t frames = 0;
    int32_t channels = 1;
    double rateRatio = 1.0;  // clip rate / output rate
    double position = 0;
    uint64_t delay = 0;
    float gainScale = 1.0f;
    float gain = 0.0f;  // applied in the last mixed frame
    bool sounded = false;  // has played a sample (its start delay is over)
    bool loop = false;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  float TargetGain(const Voice& v) const;
  std::size_t ConsumeDelay(Voice& v, std::size_t frames);
  void MixVoice(Voice& v, float* stereo, std::size_t frames);
  // Wraps a looping voice past its end; false (and finished) otherwise.
  bool WrapOrFinish(Voice& v);
  void Finish(Voice& v);

  // The voices in use so far: those from here on have never started. Start takes the
  // first free slot, so the walks over the voices stop here.
  std::span<Voice> UsedVoices() { return {voices_.data(), usedVoices_}; }
  std::span<const Voice> UsedVoices() const { return {voices_.data(), usedVoices_}; }

  std::vector<Voice> voices_;
  std::size_t usedVoices_ = 0;
  // A voice has finished since the last ReleaseFinished and may still hold its clip.
  bool finishedSinceRelease_ = false;
  std::vector<Emitter> emitters_;
  std::vector<int32_t> freeEmitters_;
  float masterGain_ = 1.0f;
};

}  // namespace engine
