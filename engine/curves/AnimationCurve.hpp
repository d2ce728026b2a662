#pragma once
// An authored easing curve: keyframes joined by cubic Hermite segments, the way
// common animation editors draw them. Each key has a time, a value and the slopes
// (value per unit of time) of the curve arriving at it and leaving it.
//
// Evaluate(t):
//  - no keys: 0; one key: that key's value at every time;
//  - inside the key range: the Hermite segment between the two keys around t; an
//    infinite tangent on either end of a segment makes it a step that holds the
//    left key's value;
//  - outside the key range, by the wrap mode of that side: Clamp (the default)
//    holds the first/last key's value (no extrapolation), Loop repeats the key
//    range, PingPong repeats it forwards and backwards.
// Keys are expected in ascending time order (AddKey keeps them so); out-of-order
// or same-time keys give a jump at that time, never NaN or a read out of range.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  void Reflect(ReflectVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
  }
};

enum class CurveWrapMode : int32_t { Clamp = 0, Loop = 1, PingPong = 2 };

struct AnimationCurve {
  std::vector<Keyframe> keys;
  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}

  // Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: slow start, slow finish; a single key when t0 == t1.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value from t0 to t1 (and, clamped, everywhere).
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float t) const;

  // Inserts in time order and returns the key's index, or -1 when a key already
  // has that time (the curve is left unchanged).
  int32_t AddKey(Keyframe key);
  void RemoveKey(std::size_t index);
  std::size_t length() const { return keys.size(); }
  // Time span of the keys (0 with fewer than two keys).
  float Duration() const;

  void Reflect(ReflectVisitor& v) {
    v.Field("keys", keys);
    v.Field("preWrapMode", preWrapMode);
    v.Field("postWrapMode", postWrapMode);
  }

 private:
  float EvaluateInside(float t) const;
  float WrapTime(float t, CurveWrapMode mode) const;
};

}  // namespace engine
