/*
 * Streams the mix to OpenAL through one source and a small set of buffers. Write gathers samples
 * in staging_ and queues a buffer each time that fills; FramesWanted takes played buffers back
 * into free_, so it has to run between writes for room to appear again. Open creates the device
 * and context and hands both to an OpenALOutput, whose destructor releases them. Without OpenAL in
 * the build, Open just reports failure.
 */
#include "engine/audio/OpenALAudioDevice.hpp"

#include <fmt/format.h>

#include "engine/audio/SoftwareMixer.hpp"

#if defined(HOSPITAL_HAVE_OPENAL)
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#endif

namespace engine {

#if defined(HOSPITAL_HAVE_OPENAL)

namespace {

class OpenALOutput : public AudioDevice {
 public:
  OpenALOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenALOutput() override {
    // The order matters from here on: AL calls act on the current context, a buffer cannot be
    // deleted while a source still uses it, and the context has to go before its device is closed.
    MakeCurrent();
    if (source_) {
      alSourceStop(source_);
      alSourcei(source_, AL_BUFFER, 0);
      alDeleteSources(1, &source_);
    }
    if (buffersMade_) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool Init(std::string* error) {
    MakeCurrent();
    // Drops an error left by earlier calls, so the check below speaks only for the two alGen
    // calls.
    alGetError();
    alGenSources(1, &source_);
    alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
      if (error) *error = "OpenAL could not make its streaming source";
      return false;
    }
    // Tells the destructor that buffers_ holds real names to delete.
    buffersMade_ = true;
    // The mix is already final stereo: no 3D placement or attenuation on top.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
    free_.assign(buffers_.begin(), buffers_.end());
    return true;
  }

  std::string name() const override {
    const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return fmt::format("OpenAL ({})", n ? n : "default");
  }

  std::size_t FramesWanted(double) override {
    MakeCurrent();
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Only buffers counted as processed may be unqueued while the source plays.
    while (processed-- > 0) {
      ALuint id = 0;
      alSourceUnqueueBuffers(source_, 1, &id);
      free_.push_back(id);
    }
    // Staged frames will fill part of the next free buffer, so they count against the room. With 4
    // free buffers and 100 staged frames the answer is 4096 - 100 = 3996.
    const std::size_t room = free_.size() * OpenALAudioDevice::kBufferFrames;
    return room > staged_ ? room - staged_ : 0;
  }

  void Write(const float* stereo, std::size_t frames) override {
    MakeCurrent();
    for (std::size_t i = 0; i < frames; ++i) {
      if (free_.empty()) break;  // more than the queue holds: the rest is dropped, never waited for
      staging_[2 * staged_] = ToPcm16(stereo[2 * i]);
      staging_[2 * staged_ + 1] = ToPcm16(stereo[2 * i + 1]);
      // A part-filled buffer stays in staging_ until later writes complete it: 1500 frames queue
      // one buffer and leave 476 staged.
      if (++staged_ == OpenALAudioDevice::kBufferFrames) QueueStaged();
    }
    ALint state = 0, queued = 0;
    // The state is read after queueing, so buffers added above are enough to start a stopped
    // source.
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // Starts the stream, and restarts it after an underrun.
    if (state != AL_PLAYING && queued > 0) alSourcePlay(source_);
  }

 private:
  static int16_t ToPcm16(float s) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 on both sides keeps the result in range after the clamp: 1.0 gives 32767
    // and -1.0 gives -32767.
    return static_cast<int16_t>(std::lrint(c * 32767.0f));
  }

  // Needs a full staging_ and at least one entry in free_; Write checks for the entry before it
  // stages each frame.
  void QueueStaged() {
    const ALuint id = free_.back();
    free_.pop_back();
    // OpenAL copies the samples here, which is why staging_ can be refilled straight away.
    alBufferData(id, AL_FORMAT_STEREO16, staging_.data(), static_cast<ALsizei>(staging_.size() * sizeof(int16_t)),
                 SoftwareMixer::kSampleRate);
    alSourceQueueBuffers(source_, 1, &id);
    staged_ = 0;
  }

  void MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  ALuint source_ = 0;
  std::array<ALuint, OpenALAudioDevice::kBufferCount> buffers_{};
  bool buffersMade_ = false;
  // Buffers that are not on the source's queue.
  std::vector<ALuint> free_;
  std::array<int16_t, OpenALAudioDevice::kBufferFrames * 2> staging_{};
  // Frames waiting in staging_, below kBufferFrames between calls.
  std::size_t staged_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenALAudioDevice::Open(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "OpenAL found no output device";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FREQUENCY, SoftwareMixer::kSampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    if (error) *error = "OpenAL could not create a context";
    // No OpenALOutput owns the device yet, so it is closed by hand.
    alcCloseDevice(device);
    return nullptr;
  }
  alcMakeContextCurrent(context);
  auto output = std::make_unique<OpenALOutput>(device, context);
  // The output already owns device and context, so its destructor closes both when Init fails.
  if (!output->Init(error)) return nullptr;
  return output;
}

#else

std::unique_ptr<AudioDevice> OpenALAudioDevice::Open(std::string* error) {
  if (error) *error = "this build has no OpenAL";
  return nullptr;
}

#endif

}  // namespace engine
