/*
 * Turns authored clip content into flat arrays and samples them at a clip time. Edits to length,
 * tracks or events go through SetContent, and loaded content through OnLoaded; both compile only
 * after Validate passes, so the sampling code relies without checking on tracks having a key, one
 * width throughout and finite times that never go down. At playback, LocalTime wraps or clamps the
 * state time, and its result feeds Sample or SampleWide. Animators may still owe poses based on
 * the compiled data, so those are written before that data changes.
 */
#include "engine/animation/AnimationClip.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/animation/AnimatedProperty.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorHash.hpp"
#include "engine/animation/Float4.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

namespace engine {

ENGINE_REGISTER(AnimationClip, "Engine.AnimationClip")

namespace {

// Returns false whatever happens, so a check can set its message and leave in one statement. With
// a null `error` the message is dropped.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool ValidateTrack(const ClipTrackData& track, std::string* error) {
  const std::string where = fmt::format("track '{}' {}", track.path, track.property);
  if (track.property.empty()) return Fail(error, fmt::format("{}: no property named", where));
  if (track.keys.empty()) return Fail(error, fmt::format("{}: no keys", where));
  const std::size_t width = track.keys.front().value.size();
  // Compile pads each key by kMaxWidth minus its width, an unsigned subtraction that would wrap
  // for a wider key.
  if (width < 1 || width > static_cast<std::size_t>(AnimatedProperties::kMaxWidth))
    return Fail(error, fmt::format("{}: a value has 1 to {} numbers, key 0 has {}", where,
                                   AnimatedProperties::kMaxWidth, width));
  for (std::size_t i = 0; i < track.keys.size(); ++i) {
    const ClipKeyframe& key = track.keys[i];
    // Must come before the order test: a NaN time compares false with everything and would pass
    // it.
    if (!std::isfinite(key.time)) return Fail(error, fmt::format("{}: key {} has no finite time", where, i));
    // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, a sample at time 1
    // starts from the second key at 1.
    if (i > 0 && key.time < track.keys[i - 1].time)
      return Fail(error, fmt::format("{}: key {} at {} comes before key {} at {}", where, i, key.time, i - 1,
                                     track.keys[i - 1].time));
    if (key.value.size() != width)
      return Fail(error, fmt::format("{}: key {} has {} numbers, key 0 has {}", where, i, key.value.size(), width));
    for (float f : key.value)
      if (!std::isfinite(f)) return Fail(error, fmt::format("{}: key {} holds a value that is not finite", where, i));
  }
  return true;
}

bool ValidateEvent(const ClipEventData& event, float length, std::string* error) {
  if (event.function.empty()) return Fail(error, fmt::format("event at {}: no function named", event.time));
  // Both ends count as inside, so a clip of length 2 takes events at 0 and at 2.
  if (!std::isfinite(event.time) || event.time < 0 || event.time > length)
    return Fail(error, fmt::format("event '{}' at {} lies outside the clip (0 to {})", event.function, event.time,
                                   length));
  return true;
}

// One key's value (a track's width is 1 to 4): plain moves, no memmove call.
void CopyKey(const float* from, int32_t width, float* out) {
  out[0] = from[0];
  if (width > 1) out[1] = from[1];
  if (width > 2) out[2] = from[2];
  if (width > 3) out[3] = from[3];
}

// Interpolation of one key segment; rotations take the shorter arc.
void Interpolate(const float* a, const float* b, int32_t width, float f, bool rotation, float* out) {
  float sign = 1;
  // A quaternion and its negation are the same rotation. A negative dot product means the keys lie
  // more than a quarter turn apart in quaternion space, so blending towards -b is the shorter way.
  if (rotation && width == 4 && a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0) sign = -1;
  for (int32_t i = 0; i < width; ++i) out[i] = a[i] + (sign * b[i] - a[i]) * f;
  if (rotation && width == 4) {
    // Blending shortens a quaternion: halfway from (0, 0, 0, 1) to (0, 0, 1, 0) is (0, 0, 0.5,
    // 0.5), of length about 0.707. A result of length 0 is left as it is, since dividing would
    // give NaN.
    float m = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
    if (m > 0)
      for (int32_t i = 0; i < 4; ++i) out[i] /= m;
  }
}

// Bit for bit; -0 is left out, as a + (a - a) * f turns it into +0.
bool HoldsOneValue(const std::vector<float>& values, std::size_t width) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const float v = values[i];
    if (v == 0 && std::signbit(v)) return false;
    // `i % width` is the same component in key 0: at width 3, value 7 is compared with value 1.
    if (!SameBits(v, values[i % width])) return false;
  }
  return true;
}

}  // namespace

// A length that Validate rejects is logged and leaves the new clip at length 0; the clip is
// returned either way.
std::shared_ptr<AnimationClip> AnimationClip::Make(float length, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->SetLength(length);
  clip->SetLoop(loop);
  return clip;
}

// Stops at the first problem. The length is checked first because the event checks compare against
// it.
bool AnimationClip::Validate(const ClipContent& content, std::string* error) {
  if (!std::isfinite(content.length) || content.length < 0)
    return Fail(error, fmt::format("length {} is not a time of 0 or more seconds", content.length));
  for (const ClipTrackData& track : content.tracks)
    if (!ValidateTrack(track, error)) return false;
  for (const ClipEventData& event : content.events)
    if (!ValidateEvent(event, content.length, error)) return false;
  return true;
}

// Needs content_ to have passed Validate, as it reads the front key of each track. Tracks keep
// their authored index; events do not, as they are sorted by time.
void AnimationClip::Compile() {
  // Poses still owed were worked out from the tracks as they are.
  Animator::WriteAllDeferredPoses();
  length_ = content_.length;
  loop_ = content_.loop;
  tracks_.clear();
  for (const ClipTrackData& data : content_.tracks) {
    Track track;
    track.path = data.path;
    track.property = data.property;
    track.pathHash = AnimatorStringToHash(track.path);
    track.propertyHash = AnimatorStringToHash(track.property);
    track.width = static_cast<int32_t>(data.keys.front().value.size());
    for (const ClipKeyframe& key : data.keys) {
      track.times.push_back(key.time);
      track.values.insert(track.values.end(), key.value.begin(), key.value.end());
      track.wideValues.insert(track.wideValues.end(), key.value.begin(), key.value.end());
      // Fills the key up to four floats, so key i starts at i * 4. For the second key of a width 3
      // track the size goes from 4 to 7 on the insert, then to 8 here.
      track.wideValues.resize(track.wideValues.size() + (AnimatedProperties::kMaxWidth - key.value.size()), 0.0f);
    }
    track.sameKeys = HoldsOneValue(track.values, static_cast<std::size_t>(track.width));
    tracks_.push_back(std::move(track));
  }
  events_.clear();
  for (const ClipEventData& data : content_.events) {
    Event event;
    event.time = data.time;
    event.function = data.function;
    event.argument.intValue = data.intArgument;
    event.argument.floatValue = data.floatArgument;
    event.argument.stringValue = data.stringArgument;
    events_.push_back(std::move(event));
  }
  // Stable, so events authored at the same time fire in authored order.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  ++revision_;
}

// The content is moved in only once it has passed, so a failure leaves the clip and its revision
// untouched.
bool AnimationClip::SetContent(ClipContent content, std::string* error) {
  if (!Validate(content, error)) return false;
  content_ = std::move(content);
  Compile();
  return true;
}

// Reflect writes straight into content_, so this checks and compiles it in place. On failure the
// compiled arrays stay as they were.
bool AnimationClip::OnLoaded(std::string* error) {
  if (!Validate(content_, error)) return false;
  Compile();
  return true;
}

namespace {
bool Apply(AnimationClip& clip, ClipContent changed) {
  std::string error;
  if (clip.SetContent(std::move(changed), &error)) return true;
  Log::Error(clip.path().empty() ? "AnimationClip" : clip.path(), "{}", error);
  return false;
}
}  // namespace

// Edits a copy, so a rejected length changes nothing. Events are checked again too: with an event
// at 1.5, a length of 1 is refused.
bool AnimationClip::SetLength(float length) {
  ClipContent changed = content_;
  changed.length = length;
  return Apply(*this, std::move(changed));
}

void AnimationClip::SetLoop(bool loop) {
  // An owed pose gets its clip time from LocalTime, which reads loop_, so it has to be written
  // under the old flag.
  Animator::WriteAllDeferredPoses();
  // Kept in step with loop_, or the next Compile would bring the old flag back. No track or event
  // moves, so the revision stays.
  content_.loop = loop;
  loop_ = loop;
}

// Each call copies, checks and compiles the whole clip; for many tracks one SetContent does that
// work once.
bool AnimationClip::AddTrack(std::string path, std::string property, std::vector<ClipKeyframe> keys) {
  ClipContent changed = content_;
  changed.tracks.push_back({std::move(path), std::move(property), std::move(keys)});
  return Apply(*this, std::move(changed));
}

bool AnimationClip::AddEvent(float time, std::string function, int32_t intArgument, float floatArgument,
                             std::string stringArgument) {
  ClipContent changed = content_;
  changed.events.push_back({time, std::move(function), intArgument, floatArgument, std::move(stringArgument)});
  return Apply(*this, std::move(changed));
}

float AnimationClip::LocalTime(double stateTime) const {
  if (length_ <= 0) return 0;
  const double length = length_;
  if (loop_) {
    double t = std::fmod(stateTime, length);
    // fmod keeps the sign of the time: at length 2, a state time of -0.5 gives -0.5, which becomes
    // 1.5.
    if (t < 0) t += length;
    return static_cast<float>(t);
  }
  return static_cast<float>(std::clamp(stateTime, 0.0, length));
}

float AnimationClip::LocalTime(double stateTime, double& loops) const {
  if (loop_ && length_ > 0 && stateTime >= 0) {
    const double length = length_;
    // stateTime - loops * length is exact whenever it lies in [0, length) (both are
    // doubles and loops is whole), so one fused step gives fmod's value there.
    const double t = std::fma(-loops, length, stateTime);
    // With length 2 and `loops` at 3, time 7.5 gives 1.5 and is done. Time 8.25 gives 2.25, out of
    // range, so `loops` becomes 4 and this one call takes the fmod path. A stale count, or a time
    // that jumped back, is corrected the same way.
    if (t >= 0 && t < length) return static_cast<float>(t);
    loops = std::floor(stateTime / length);
  }
  return LocalTime(stateTime);
}

void AnimationClip::Sample(std::size_t index, float localTime, bool rotation, float* out) const {
  const Track& track = tracks_[index];
  const int32_t w = track.width;
  const float* values = track.values.data();
  const float* times = track.times.data();
  const std::size_t keys = track.times.size();
  // This and the next test leave only times strictly between the first and last key, which is why
  // the scan below needs no bounds check.
  if (keys == 1 || localTime <= times[0]) return CopyKey(values, w, out);
  if (localTime >= times[keys - 1]) return CopyKey(values + (keys - 1) * w, w, out);
  // First key after the time (tracks mostly have a few keys: a scan beats a binary
  // search); the segment runs from the key before it.
  std::size_t next = 1;
  if (keys <= 8) {
    while (times[next] <= localTime) ++next;
  } else {
    next = static_cast<std::size_t>(std::upper_bound(times, times + keys, localTime) - times);
  }
  SampleSegment(track, next, localTime, rotation, out);
}

std::size_t AnimationClip::NextKey(const Track& track, float localTime, uint32_t& segment) {
  // Keys never go down in time, so the key after the time is the one whose
  // predecessor is at or before it while it is past it: that test picks the same
  // key as a search would. The caller has handled times on or past the ends.
  const float* times = track.times.data();
  const std::size_t keys = track.times.size();
  std::size_t next = segment;
  // `segment` may hold anything from an earlier call. The 0 and range tests come first so that
  // times[next - 1] is a valid read.
  if (next == 0 || next >= keys || times[next - 1] > localTime) {
    next = static_cast<std::size_t>(std::upper_bound(times, times + keys, localTime) - times);
  } else if (times[next] <= localTime) {
    // Stays in range: the time is before the last key, so a key at or before it has a successor.
    // With keys at 0, 1, 2 and 3 and `segment` 1, time 1.5 steps to 2 and stops, while 2.5 falls
    // through to the search and gets 3.
    ++next;
    if (times[next] <= localTime) next = static_cast<std::size_t>(std::upper_bound(times, times + keys, localTime) - times);
  }
  segment = static_cast<uint32_t>(next);
  return next;
}

const float* AnimationClip::SampleWide(std::size_t index, float localTime, bool rotation, uint32_t& segment,
                                       float* scratch) const {
  constexpr std::size_t kWide = AnimatedProperties::kMaxWidth;
  const Track& track = tracks_[index];
  const float* times = track.times.data();
  const float* wide = track.wideValues.data();
  const std::size_t keys = track.times.size();
  // At the ends the result points into wideValues, so it lasts only until the next Compile;
  // `segment` and `scratch` are not touched.
  if (keys == 1 || localTime <= times[0]) return wide;
  if (localTime >= times[keys - 1]) return wide + (keys - 1) * kWide;
  const std::size_t next = NextKey(track, localTime, segment);
  const float t0 = times[next - 1];
  const float t1 = times[next];
  // NextKey leaves t0 at or before the time and t1 after it. Keys at 1 and 3 with time 1.5 give
  // 0.25.
  const float f = t1 > t0 ? (localTime - t0) / (t1 - t0) : 1.0f;
  // As Interpolate, on all four floats: past the width both keys hold 0, which
  // gives 0 again.
  const float* a = wide + (next - 1) * kWide;
  const float* b = wide + next * kWide;
  const bool quaternion = rotation && track.width == 4;
  float sign = 1;
  if (quaternion && a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0) sign = -1;
  const Float4 from = Load4(a);
  // Writes four floats whatever the track's width, so `scratch` needs room for all of them.
  Store4(scratch, from + (sign * Load4(b) - from) * f);
  if (quaternion) {
    float m = std::sqrt(scratch[0] * scratch[0] + scratch[1] * scratch[1] + scratch[2] * scratch[2] +
                        scratch[3] * scratch[3]);
    if (m > 0)
      for (std::size_t i = 0; i < kWide; ++i) scratch[i] /= m;
  }
  return scratch;
}

// `next` must be from 1 to the last key's index, as the segment starts at the key before it.
// Writes only the track's width to `out`, unlike SampleWide.
void AnimationClip::SampleSegment(const Track& track, std::size_t next, float localTime, bool rotation,
                                  float* out) const {
  const int32_t w = track.width;
  const float* values = track.values.data();
  const float* times = track.times.data();
  const std::size_t prev = next - 1;
  const float t0 = times[prev];
  const float t1 = times[next];
  const float f = t1 > t0 ? (localTime - t0) / (t1 - t0) : 1.0f;
  Interpolate(values + prev * w, values + next * w, w, f, rotation, out);
}

}  // namespace engine
