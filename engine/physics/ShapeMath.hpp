#pragma once
// Distance primitives shared by the overlap tests and the ray queries.
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

inline Vec3 AbsComponents(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float MaxComponent(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// The point in the box's own frame (coordinates along its axes, relative to its centre).
Vec3 ToBoxLocal(const BoxShape& box, Vec3 worldPoint);
Vec3 ToBoxLocalDirection(const BoxShape& box, Vec3 worldDirection);
Vec3 FromBoxLocalDirection(const BoxShape& box, Vec3 localDirection);

namespace placed_center_detail {
// Read from the bits, as these run on every placed shape: an exponent of all ones is
// infinite or NaN, and the sign bit set with nothing else is -0.
inline constexpr uint32_t kExponent = 0x7f800000u;
inline constexpr uint32_t kSign = 0x80000000u;
inline bool PositiveFinite(float v) {
  const uint32_t bits = FloatBits(v);
  return bits != 0 && bits < kExponent;
}
inline bool Finite(float v) { return (FloatBits(v) & ~kSign) < kExponent; }
// Finite and not negative zero.
inline bool PlainFinite(float v) { return Finite(v) && FloatBits(v) != kSign; }
}  // namespace placed_center_detail

// Where a collider's local centre lands in the world: t.TransformPoint(center), to the
// bit. Inline, as it runs for every moved collider.
inline Vec3 PlacedCenter(const Transform& t, Vec3 center) {
  using namespace placed_center_detail;
  // A centre of +0 lands on the kept world position: scaled by positive factors it
  // stays +0, a finite rotation turns +0 into +0 (each step adds to the +0 it starts
  // from), and +0 + p is p for any p but -0. The walk up the parents then repeats the
  // one that computed the world position.
  const bool zero = (FloatBits(center.x) | FloatBits(center.y) | FloatBits(center.z)) == 0;
  if (zero) {
    const Vec3 s = t.localScale();
    const Quat q = t.localRotation();
    const Vec3 p = t.localPosition();
    if (PositiveFinite(s.x) && PositiveFinite(s.y) && PositiveFinite(s.z) && Finite(q.x) && Finite(q.y) &&
        Finite(q.z) && Finite(q.w) && PlainFinite(p.x) && PlainFinite(p.y) && PlainFinite(p.z))
      return t.position();
  }
  return t.TransformPoint(center);
}

// Squared distance from a point (in the box's frame) to the box; 0 inside.
float SqrDistancePointAabb(Vec3 localPoint, Vec3 halfExtents);
float SqrDistancePointSegment(Vec3 p, Vec3 a, Vec3 b);
float SqrDistanceSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
// Whether the segment (in the box's frame) touches the box.
bool SegmentTouchesAabb(Vec3 localP0, Vec3 localP1, Vec3 halfExtents);
// Squared distance from a segment (in the box's frame) to the box; 0 when they touch.
float SqrDistanceSegmentAabb(Vec3 localP0, Vec3 localP1, Vec3 halfExtents);

}  // namespace engine
