/*
 * Finds where a ray first enters a sphere, box or capsule, and the surface normal there.
 * IntersectRay first rejects an origin inside the shape, then picks the matching Cast, and the
 * casts rely on that check. The sphere entry is shared: the sphere cast, the capsule's ends and
 * the two-step public sphere functions use it. Distances are along a unit direction, which the
 * formulas assume.
 */
#include "engine/physics/RayIntersect.hpp"

#include <cmath>
#include <limits>

#include "engine/physics/ShapeMath.hpp"

namespace engine {
namespace {

// Entry distances are never negative, so this marks "no entry" even when the
// caller's limit is infinity.
constexpr float kNoHit = -1;

// `inner` is the point of the shape's core that the surface surrounds: a sphere's centre, or a
// point on a capsule's segment.
Vec3 OutwardNormal(Vec3 surfacePoint, Vec3 inner, Vec3 unitDirection) {
  Vec3 n = surfacePoint - inner;
  float length = n.Magnitude();
  // A zero-radius shape has no surface direction; face the ray instead.
  return length > 0 ? n / length : -unitDirection;
}

// Entry distance into a sphere the origin lies outside of, or kNoHit.
float EnterSphere(Vec3 center, float radius, Vec3 origin, Vec3 dir) {
  Vec3 m = origin - center;
  float b = Vec3::Dot(m, dir);
  float c = m.SqrMagnitude() - radius * radius;
  if (b > 0) return kNoHit;
  // With a unit direction the ray meets the sphere where t^2 + 2bt + c = 0. For a radius of 1
  // centred 5 ahead, b = -5 and c = 24, so disc = 1 and the nearer root is 4.
  float disc = b * b - c;
  if (disc < 0) return kNoHit;
  // Clamped because rounding near the surface can give a slightly negative root, which must not be
  // mistaken for kNoHit.
  return std::fmax(-b - std::sqrt(disc), 0.0f);
}

bool EnterSphereWithin(const SphereShape& s, Vec3 origin, Vec3 dir, float maxDistance, float* distance) {
  float t = EnterSphere(s.center, s.radius, origin, dir);
  // Written as a negated comparison so that a NaN limit also misses. A hit exactly at the limit
  // counts.
  if (t == kNoHit || !(t <= maxDistance)) return false;
  *distance = t;
  return true;
}

Vec3 NormalEntering(const SphereShape& s, Vec3 origin, Vec3 dir, float t) {
  return OutwardNormal(origin + dir * t, s.center, dir);
}

bool Cast(const SphereShape& s, Vec3 origin, Vec3 dir, float maxDistance, RayShapeHit* hit) {
  if (!EnterSphereWithin(s, origin, dir, maxDistance, &hit->distance)) return false;
  hit->normal = NormalEntering(s, origin, dir, hit->distance);
  return true;
}

// Slabs in the box's frame; the last slab entered gives the face that was hit.
bool Cast(const BoxShape& box, Vec3 origin, Vec3 dir, float maxDistance, RayShapeHit* hit) {
  Vec3 o = ToBoxLocal(box, origin);
  Vec3 d = ToBoxLocalDirection(box, dir);
  const Vec3& h = box.halfExtents;
  constexpr float kUnbounded = std::numeric_limits<float>::infinity();
  float tEnter = -kUnbounded;
  float tExit = kUnbounded;
  int enterAxis = 0;
  for (int i = 0; i < 3; ++i) {
    // Nearly parallel to this pair of faces: dividing would blow up, so the ray either stays
    // between them all along or misses the box.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box only once it is inside all three slabs, so the latest entry
    // counts. With half sizes of 1, a start at x = -3 heading along +x enters at 2 and leaves at
    // 4, and the face normal is -x.
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
    }
    tExit = std::fmin(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // A negative entry means the box lies behind the origin, since an origin inside was ruled out
  // earlier.
  if (tEnter < 0 || !(tEnter <= maxDistance)) return false;
  Vec3 localNormal;
  localNormal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  hit->distance = tEnter;
  hit->normal = FromBoxLocalDirection(box, localNormal);
  return true;
}

// The first entry into a union of convex parts, from outside all of them, is the
// nearest entry into any part: the side of the cylinder or one of the end spheres.
bool Cast(const CapsuleShape& c, Vec3 origin, Vec3 dir, float maxDistance, RayShapeHit* hit) {
  float best = kNoHit;
  Vec3 bestInner;
  auto consider = [&](float t, Vec3 inner) {
    if (t != kNoHit && (best == kNoHit || t < best)) {
      best = t;
      bestInner = inner;
    }
  };
  consider(EnterSphere(c.a, c.radius, origin, dir), c.a);
  consider(EnterSphere(c.b, c.radius, origin, dir), c.b);

  Vec3 axis = c.b - c.a;
  float length = axis.Magnitude();
  if (length > 0) {
    Vec3 n = axis / length;
    Vec3 m = origin - c.a;
    // Removing the part along the axis leaves a circle problem in the plane across it, with the
    // infinite cylinder as the circle.
    Vec3 dPerp = dir - n * Vec3::Dot(dir, n);
    Vec3 mPerp = m - n * Vec3::Dot(m, n);
    float qa = dPerp.SqrMagnitude();
    float qb = Vec3::Dot(mPerp, dPerp);
    float qc = mPerp.SqrMagnitude() - c.radius * c.radius;
    float disc = qb * qb - qa * qc;
    // A tiny qa means the ray runs along the axis, where only the end spheres can be entered
    // first.
    if (qa > 1e-12f && disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float along = Vec3::Dot(m + dir * t, n);
      // Entries beyond either end of the segment belong to the spheres. An origin within the
      // infinite cylinder but past an end gives a negative t here, and its hit comes from an end
      // sphere.
      if (t >= 0 && along >= 0 && along <= length) consider(t, c.a + n * along);
    }
  }
  if (best == kNoHit || !(best <= maxDistance)) return false;
  hit->distance = best;
  hit->normal = OutwardNormal(origin + dir * best, bestInner, dir);
  return true;
}

// These tests include the surface, so a ray starting exactly on it counts as starting inside.
bool Inside(const SphereShape& s, Vec3 p) { return SphereContains(s, p); }
bool Inside(const BoxShape& box, Vec3 p) { return SqrDistancePointAabb(ToBoxLocal(box, p), box.halfExtents) <= 0; }
bool Inside(const CapsuleShape& c, Vec3 p) { return SqrDistancePointSegment(p, c.a, c.b) <= c.radius * c.radius; }

}  // namespace

// Skips the containment test that IntersectRay makes. `distance` is written only on a hit.
bool EnterSphereFromOutside(const SphereShape& sphere, Vec3 origin, Vec3 unitDirection, float maxDistance,
                            float* distance) {
  return EnterSphereWithin(sphere, origin, unitDirection, maxDistance, distance);
}

Vec3 SphereHitNormal(const SphereShape& sphere, Vec3 origin, Vec3 unitDirection, float distance) {
  return NormalEntering(sphere, origin, unitDirection, distance);
}

bool ContainsPoint(const Shape3D& shape, Vec3 point) {
  return std::visit([&](const auto& s) { return Inside(s, point); }, shape);
}

bool IntersectRay(const Shape3D& shape, Vec3 origin, Vec3 unitDirection, float maxDistance, RayShapeHit* hit) {
  if (ContainsPoint(shape, origin)) return false;
  // The casts need somewhere to write, but the caller may pass null; a miss also leaves the
  // caller's hit untouched.
  RayShapeHit local;
  bool found = std::visit([&](const auto& s) { return Cast(s, origin, unitDirection, maxDistance, &local); }, shape);
  if (found && hit) *hit = local;
  return found;
}

}  // namespace engine
