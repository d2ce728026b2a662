/*
 * Keeps a fixed table of voices and a growing table of emitters, and adds the sounding voices into
 * a stereo buffer. Start fills a free slot and returns its index with a generation, which Find
 * checks on later calls by id. Mix produces samples through MixVoice, while Advance moves the same
 * state without them. Voices end through Finish, which keeps the emitter's count right but leaves
 * the clip held until ReleaseFinished. Gain, pitch and pause are read from the emitter on each
 * pass, so a change takes effect at the next one.
 */
#include "engine/audio/SoftwareMixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"

namespace engine {

SoftwareMixer::SoftwareMixer(std::size_t voiceCapacity) : voices_(voiceCapacity) {}

SoftwareMixer::~SoftwareMixer() = default;

// ---- emitters --------------------------------------------------------------------

int32_t SoftwareMixer::AddEmitter() {
  int32_t id;
  if (!freeEmitters_.empty()) {
    id = freeEmitters_.back();
    freeEmitters_.pop_back();
  } else {
    id = static_cast<int32_t>(emitters_.size());
    emitters_.emplace_back();
  }
  // A recycled slot still has its former gain, pitch and pause, so it is reset to the defaults.
  emitters_[static_cast<std::size_t>(id)] = Emitter{};
  emitters_[static_cast<std::size_t>(id)].used = true;
  return id;
}

void SoftwareMixer::RemoveEmitter(int32_t emitter) {
  if (emitter < 0 || static_cast<std::size_t>(emitter) >= emitters_.size()) return;
  Emitter& e = emitters_[static_cast<std::size_t>(emitter)];
  // A second removal would put the id on the free list twice, and two later emitters would share
  // one slot.
  if (!e.used) return;
  // Voices refer to their emitter by index, so they must end before the slot can be given out
  // again.
  StopAll(emitter);
  e.used = false;
  freeEmitters_.push_back(emitter);
}

void SoftwareMixer::SetEmitterPaused(int32_t emitter, bool paused) {
  emitters_[static_cast<std::size_t>(emitter)].paused = paused;
}

int32_t SoftwareMixer::ActiveVoices(int32_t emitter) const {
  if (emitter < 0 || static_cast<std::size_t>(emitter) >= emitters_.size()) return 0;
  return emitters_[static_cast<std::size_t>(emitter)].activeVoices;
}

// ---- voices ----------------------------------------------------------------------

VoiceId SoftwareMixer::Start(int32_t emitter, VoiceStart start) {
  if (!start.clip || emitter < 0 || static_cast<std::size_t>(emitter) >= emitters_.size()) return {};
  // Taking the lowest free slot keeps the range that UsedVoices walks short.
  auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
  if (slot == voices_.end()) return {};
  Voice& v = *slot;
  // This mark only rises. Starting in slot 5 makes it at least 6, and it stays there after the
  // voice ends.
  usedVoices_ = std::max(usedVoices_, static_cast<std::size_t>(slot - voices_.begin()) + 1);
  const AudioClip& clip = *start.clip;
  // Generation 0 means "no voice", so the counter skips it when it wraps.
  if (++v.generation == 0) v.generation = 1;
  v.active = true;
  v.emitter = emitter;
  // A raw pointer into the clip's samples, valid because v.clip shares ownership of the clip until
  // ReleaseFinished or the next Start in this slot.
  v.data = clip.samples().data();
  v.frames = clip.frameCount();
  v.channels = clip.channels();
  // Clip frames per output frame at pitch 1: a 22050 Hz clip gives 0.5, so each clip frame lasts
  // two output frames.
  v.rateRatio = static_cast<double>(clip.sampleRate()) / kSampleRate;
  v.position = std::clamp(start.startFrame, 0.0, static_cast<double>(v.frames));
  v.delay = start.delayFrames;
  v.gainScale = start.gainScale;
  v.loop = start.loop;
  v.sounded = false;
  v.clip = std::move(start.clip);
  // Reads v.emitter and v.gainScale, so it has to follow their assignment.
  v.gain = TargetGain(v);
  ++emitters_[static_cast<std::size_t>(emitter)].activeVoices;
  return VoiceId{static_cast<uint32_t>(slot - voices_.begin()), v.generation};
}

SoftwareMixer::Voice* SoftwareMixer::Find(VoiceId id) {
  if (!id || id.index >= voices_.size()) return nullptr;
  Voice& v = voices_[id.index];
  // A slot is reused after its voice ends, so an old id may point at a newer voice; the generation
  // then differs and the old id finds nothing.
  return v.active && v.generation == id.generation ? &v : nullptr;
}

const SoftwareMixer::Voice* SoftwareMixer::Find(VoiceId id) const {
  return const_cast<SoftwareMixer*>(this)->Find(id);
}

void SoftwareMixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) Finish(*v);
}

void SoftwareMixer::StopAll(int32_t emitter) {
  for (Voice& v : UsedVoices())
    if (v.active && v.emitter == emitter) Finish(v);
}

bool SoftwareMixer::IsActive(VoiceId voice) const { return Find(voice) != nullptr; }

double SoftwareMixer::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0.0;
}

void SoftwareMixer::SetPosition(VoiceId voice, double clipFrame) {
  if (Voice* v = Find(voice)) v->position = std::clamp(clipFrame, 0.0, static_cast<double>(v->frames));
}

void SoftwareMixer::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

// Call it only on an active voice, or the emitter's count drops twice. The clip stays held because
// releasing it could free memory during the mix.
void SoftwareMixer::Finish(Voice& v) {
  v.active = false;
  finishedSinceRelease_ = true;
  --emitters_[static_cast<std::size_t>(v.emitter)].activeVoices;
}

void SoftwareMixer::ReleaseFinished() {
  // Only a finished voice holds a clip while inactive.
  if (!finishedSinceRelease_) return;
  finishedSinceRelease_ = false;
  for (Voice& v : UsedVoices())
    if (!v.active && v.clip) {
      v.clip.reset();
      v.data = nullptr;
    }
}

std::size_t SoftwareMixer::activeVoiceCount() const {
  const auto used = UsedVoices();
  return static_cast<std::size_t>(std::count_if(used.begin(), used.end(), [](const Voice& v) { return v.active; }));
}

// ---- mixing ----------------------------------------------------------------------

float SoftwareMixer::TargetGain(const Voice& v) const {
  return emitters_[static_cast<std::size_t>(v.emitter)].gain * v.gainScale * masterGain_;
}

// Returns how many frames of this pass stay silent. A delay of 1000 with passes of 735 gives 735
// and leaves 265; the next pass gives 265, and sound starts at that frame.
std::size_t SoftwareMixer::ConsumeDelay(Voice& v, std::size_t frames) {
  if (v.delay >= frames) {
    v.delay -= frames;
    return frames;
  }
  const auto first = static_cast<std::size_t>(v.delay);
  v.delay = 0;
  return first;
}

// Needs v.frames above zero, which both callers check first. The remainder keeps the fraction and
// copes with steps longer than the clip: with 100 frames, 100.5 becomes 0.5 and 250 becomes 50.
bool SoftwareMixer::WrapOrFinish(Voice& v) {
  if (v.loop) {
    v.position = std::fmod(v.position, static_cast<double>(v.frames));
    return true;
  }
  Finish(v);
  return false;
}

void SoftwareMixer::MixVoice(Voice& v, float* out, std::size_t frames) {
  const Emitter& e = emitters_[static_cast<std::size_t>(v.emitter)];
  // Leaving before the delay is consumed is what makes a paused voice hold its delay as well.
  if (e.paused) return;
  std::size_t i = ConsumeDelay(v, frames);
  if (i >= frames) return;
  if (v.frames == 0) {
    Finish(v);
    return;
  }
  const float target = TargetGain(v);
  // The gain set in Start may be out of date after a delay or pause, so the first audible pass
  // takes the present target without a glide.
  if (!v.sounded) {
    v.sounded = true;
    v.gain = target;
  }
  float gain = v.gain;
  std::size_t glide = 0;
  float glideStep = 0;
  if (gain != target) {
    // A short pass shortens the glide so that it still ends on the target: from 0 to 1 the step is
    // 1/64 over 64 frames, or 1/10 when only 10 remain.
    glide = std::min(kGainGlideFrames, frames - i);
    glideStep = (target - gain) / static_cast<float>(glide);
  }
  const double step = v.rateRatio * static_cast<double>(e.pitch);
  const double end = static_cast<double>(v.frames);
  const float* d = v.data;
  const std::size_t last = v.frames - 1;
  // A position set to the very end plays nothing more unless the voice loops.
  if (v.position >= end && !WrapOrFinish(v)) return;
  for (; i < frames; ++i) {
    // The last glide frame takes the target itself, so rounding in the sums cannot leave a small
    // difference that starts another glide.
    if (glide > 0) gain = --glide == 0 ? target : gain + glideStep;
    // The whole part picks the sample and the fraction weights its neighbour: position 2.25 mixes
    // 0.75 of frame 2 with 0.25 of frame 3.
    const auto a = static_cast<std::size_t>(v.position);
    const auto t = static_cast<float>(v.position - static_cast<double>(a));
    // The sample after the last one is the first again when looping, else the last held.
    const std::size_t b = a < last ? a + 1 : (v.loop ? 0 : last);
    float left, right;
    if (v.channels == 2) {
      left = d[2 * a] + (d[2 * b] - d[2 * a]) * t;
      right = d[2 * a + 1] + (d[2 * b + 1] - d[2 * a + 1]) * t;
    } else {
      left = right = d[a] + (d[b] - d[a]) * t;
    }
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    v.position += step;
    // Checked after every step, so the next read of the clip stays inside its frames.
    if (v.position >= end && !WrapOrFinish(v)) break;
  }
  v.gain = gain;
}

void SoftwareMixer::Mix(float* stereo, std::size_t frames) {
  // Voices add to the buffer, so it must start at zero. The sum is not limited here and may leave
  // [-1, 1].
  std::fill(stereo, stereo + 2 * frames, 0.0f);
  for (Voice& v : UsedVoices())
    if (v.active) MixVoice(v, stereo, frames);
}

void SoftwareMixer::Advance(std::size_t frames) {
  for (Voice& v : UsedVoices()) {
    if (!v.active || emitters_[static_cast<std::size_t>(v.emitter)].paused) continue;
    const std::size_t first = ConsumeDelay(v, frames);
    if (first >= frames) continue;
    if (v.frames == 0) {
      Finish(v);
      continue;
    }
    v.sounded = true;
    // With no samples to click, the gain goes straight to its target, and a later Mix starts from
    // there.
    v.gain = TargetGain(v);
    const double step = v.rateRatio * static_cast<double>(emitters_[static_cast<std::size_t>(v.emitter)].pitch);
    // Covers the whole pass in one step, less the delay: 735 frames with a delay of 100 at step 1
    // move the position by 635.
    v.position += step * static_cast<double>(frames - first);
    if (v.position >= static_cast<double>(v.frames)) WrapOrFinish(v);
  }
}

}  // namespace engine
