/*
 * Moves points and directions into a box's frame and measures squared distances between points,
 * segments and boxes. The box functions take coordinates already in that frame, where the box is
 * centred on the origin and lined up with the axes. The segment-to-box distance builds on the
 * simpler ones. Results stay squared, so callers compare them with squared radii.
 */
#include "engine/physics/ShapeMath.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

Vec3 ToBoxLocal(const BoxShape& box, Vec3 worldPoint) { return ToBoxLocalDirection(box, worldPoint - box.center); }

// Dot products undo FromBoxLocalDirection only while the axes are unit length and perpendicular.
Vec3 ToBoxLocalDirection(const BoxShape& box, Vec3 d) {
  return {Vec3::Dot(d, box.axis[0]), Vec3::Dot(d, box.axis[1]), Vec3::Dot(d, box.axis[2])};
}

Vec3 FromBoxLocalDirection(const BoxShape& box, Vec3 d) {
  return box.axis[0] * d.x + box.axis[1] * d.y + box.axis[2] * d.z;
}

float SqrDistancePointAabb(Vec3 p, Vec3 h) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    // Only the part beyond the face counts on each axis: 3 against a half size of 1 adds 4, and a
    // point inside adds nothing.
    float excess = std::fabs(p[i]) - h[i];
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

float SqrDistancePointSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float lengthSq = ab.SqrMagnitude();
  // A segment of zero length is treated as the point a, avoiding a division by zero.
  float t = lengthSq > 0 ? std::clamp(Vec3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).SqrMagnitude();
}

float SqrDistanceSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  // Closest points of two segments by clamping the line-line solution, fixing one
  // parameter at a time (degenerate segments are points).
  constexpr float kTiny = 1e-12f;
  Vec3 d1 = q1 - p1;
  Vec3 d2 = q2 - p2;
  Vec3 r = p1 - p2;
  float a = Vec3::Dot(d1, d1);
  float e = Vec3::Dot(d2, d2);
  float f = Vec3::Dot(d2, r);
  float s = 0;
  float t = 0;
  if (a <= kTiny && e <= kTiny) return r.SqrMagnitude();
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vec3::Dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vec3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and the steps below settle
      // t and, if needed, s again.
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped to an end, s is no longer the best match and is solved again for that
      // end. For (0,0,0)-(4,0,0) and (2,3,0)-(2,1,0), t comes out as 1.5, becomes 1, and s is 0.5,
      // giving 1.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

// Clips the segment's 0 to 1 range against each slab. Just touching leaves tMin equal to tMax and
// counts.
bool SegmentTouchesAabb(Vec3 p0, Vec3 p1, Vec3 h) {
  Vec3 d = p1 - p0;
  float tMin = 0;
  float tMax = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(p0[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - p0[i]) / d[i];
    float t2 = (h[i] - p0[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  return true;
}

float SqrDistanceSegmentAabb(Vec3 p0, Vec3 p1, Vec3 h) {
  // Must come first: a segment piercing the middle of a face can be far from every edge, and the
  // search below would report a gap.
  if (SegmentTouchesAabb(p0, p1, h)) return 0;
  // Apart, the closest pair involves a segment end or one of the box's twelve edges.
  float best = std::min(SqrDistancePointAabb(p0, h), SqrDistancePointAabb(p1, h));
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3;
    int v = (axis + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      Vec3 from;
      // The two bits of `corner` choose the signs on the other two axes, giving the four edges
      // parallel to `axis`.
      from[u] = (corner & 1) ? h[u] : -h[u];
      from[v] = (corner & 2) ? h[v] : -h[v];
      from[axis] = -h[axis];
      Vec3 to = from;
      to[axis] = h[axis];
      best = std::min(best, SqrDistanceSegmentSegment(p0, p1, from, to));
    }
  }
  return best;
}

}  // namespace engine
