/*
 * Builds, edits and samples keyframe curves. Evaluate first deals with the empty and one-key
 * cases, then holds or wraps a time outside the key range, and passes the result to
 * EvaluateInside, which finds the segment by bisection and blends its two keys.
 */
#include "engine/curves/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
  float slope = (v1 - v0) / (t1 - t0);
  // With both inner tangents equal to the slope, the cubic reduces to a straight line; from (0, 0)
  // to (2, 1) the slope is 0.5.
  return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) { return Linear(t0, value, t1, value); }

float AnimationCurve::Duration() const {
  if (keys.size() < 2) return 0;
  return keys.back().time - keys.front().time;
}

int32_t AnimationCurve::AddKey(Keyframe key) {
  for (const Keyframe& k : keys)
    if (k.time == key.time) return -1;
  // Finds the first later key, or the end: adding 1.5 to times 0, 1, 2 returns index 2.
  auto at = std::find_if(keys.begin(), keys.end(), [&](const Keyframe& k) { return k.time > key.time; });
  at = keys.insert(at, key);
  return static_cast<int32_t>(at - keys.begin());
}

void AnimationCurve::RemoveKey(std::size_t index) {
  if (index < keys.size()) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys.front().value;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  if (t < first.time) {
    if (preWrapMode == CurveWrapMode::Clamp) return first.value;
    t = WrapTime(t, preWrapMode);
  } else if (t > last.time) {
    if (postWrapMode == CurveWrapMode::Clamp) return last.value;
    t = WrapTime(t, postWrapMode);
  }
  return EvaluateInside(t);
}

float AnimationCurve::WrapTime(float t, CurveWrapMode mode) const {
  float start = keys.front().time;
  float span = keys.back().time - start;
  // Written as a negation so that a NaN span is caught too; fmod with a zero span would give NaN.
  if (!(span > 0)) return start;
  if (mode == CurveWrapMode::Loop) {
    float offset = std::fmod(t - start, span);
    // fmod keeps the sign of its first argument. With keys from 1 to 3, t = 0 gives -1, then 1,
    // and so time 2.
    if (offset < 0) offset += span;
    return start + offset;
  }
  // One period is there and back: with keys from 0 to 2, t = 3 is past the turn and maps to 4 - 3
  // = 1.
  float offset = std::fmod(t - start, 2 * span);
  if (offset < 0) offset += 2 * span;
  return start + (offset > span ? 2 * span - offset : offset);
}

float AnimationCurve::EvaluateInside(float t) const {
  const std::size_t n = keys.size();
  // These two returns establish the search invariant, and they also cover a wrapped time that
  // lands exactly on an end.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Invariant: keys[lo].time <= t < keys[hi].time, so the segment never has zero length,
  // whatever order the keys are in.
  std::size_t lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (keys[mid].time <= t)
      lo = mid;
    else
      hi = mid;
  }
  const Keyframe& k0 = keys[lo];
  const Keyframe& k1 = keys[hi];
  // Must come before the blend, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. Flat
  // tangents from (0, 0) to (1, 1) give 0.15625 at t = 0.25.
  return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

}  // namespace engine
