/*
 * Answers overlap queries by visiting both variants and calling the Pair overload for the two
 * concrete types; mirrored overloads just swap their arguments. Pairs with a round shape compare
 * squared distances with a squared reach, which needs no root. Two boxes are instead tested for a
 * separating axis. The bounding functions give a looser round shape, and nothing is kept between
 * calls.
 */
#include "engine/physics/Overlap.hpp"

#include <cmath>

#include "engine/physics/ShapeMath.hpp"

namespace engine {
namespace {

bool Pair(const SphereShape& a, const SphereShape& b) {
  float reach = a.radius + b.radius;
  return (a.center - b.center).SqrMagnitude() <= reach * reach;
}

bool Pair(const SphereShape& s, const BoxShape& box) {
  // In the box's own frame the turned box is axis-aligned, so only the sphere's centre has to be
  // converted.
  return SqrDistancePointAabb(ToBoxLocal(box, s.center), box.halfExtents) <= s.radius * s.radius;
}

bool Pair(const SphereShape& s, const CapsuleShape& c) {
  float reach = s.radius + c.radius;
  return SqrDistancePointSegment(s.center, c.a, c.b) <= reach * reach;
}

bool Pair(const CapsuleShape& a, const CapsuleShape& b) {
  float reach = a.radius + b.radius;
  return SqrDistanceSegmentSegment(a.a, a.b, b.a, b.b) <= reach * reach;
}

bool Pair(const CapsuleShape& c, const BoxShape& box) {
  float d = SqrDistanceSegmentAabb(ToBoxLocal(box, c.a), ToBoxLocal(box, c.b), box.halfExtents);
  return d <= c.radius * c.radius;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge
// cross products. The small slack keeps near-parallel edges from giving false axes.
bool Pair(const BoxShape& a, const BoxShape& b) {
  constexpr float kSlack = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vec3::Dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kSlack;
    }
  // With b's centre in a's frame, the distance along a's normal i is simply t[i].
  Vec3 t = ToBoxLocal(a, b.center);
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;

  for (int i = 0; i < 3; ++i) {
    float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
    // Re-expresses t along b's axis j, since r[i][j] holds b's axes in a's frame.
    float dist = t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j];
    if (std::fabs(dist) > ra + eb[j]) return false;
  }
  // An edge axis is perpendicular to a[i] and b[j], so those extents add nothing and only the
  // other two count. For i = j = 0, dist is t.z * r[1][0] - t.y * r[2][0].
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3;
    int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3;
      int j2 = (j + 2) % 3;
      // Axis a[i] x b[j].
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

bool Pair(const BoxShape& box, const SphereShape& s) { return Pair(s, box); }
bool Pair(const CapsuleShape& c, const SphereShape& s) { return Pair(s, c); }
bool Pair(const BoxShape& box, const CapsuleShape& c) { return Pair(c, box); }

// ---- 2D ----

Vec2 ToBoxLocal2D(const BoxShape2D& box, Vec2 p) {
  Vec2 d = p - box.center;
  return {Vec2::Dot(d, box.axis[0]), Vec2::Dot(d, box.axis[1])};
}

bool Pair(const CircleShape2D& a, const CircleShape2D& b) {
  float reach = a.radius + b.radius;
  Vec2 d = a.center - b.center;
  return Vec2::Dot(d, d) <= reach * reach;
}

bool Pair(const CircleShape2D& c, const BoxShape2D& box) {
  Vec2 local = ToBoxLocal2D(box, c.center);
  // Zero while the centre lies within the box's span on this axis. With half extents (2, 1) and
  // local (5, 5) the excesses are 3 and 4, so a radius of 5 just touches.
  float ex = std::fmax(std::fabs(local.x) - box.halfExtents.x, 0.0f);
  float ey = std::fmax(std::fabs(local.y) - box.halfExtents.y, 0.0f);
  return ex * ex + ey * ey <= c.radius * c.radius;
}

bool Pair(const BoxShape2D& box, const CircleShape2D& c) { return Pair(c, box); }

// Half the length of the box's shadow on a unit axis: a square with half extents 1 turned 45
// degrees gives about 1.414.
float ProjectedRadius(const BoxShape2D& box, Vec2 axis) {
  return box.halfExtents.x * std::fabs(Vec2::Dot(box.axis[0], axis)) +
         box.halfExtents.y * std::fabs(Vec2::Dot(box.axis[1], axis));
}

bool Pair(const BoxShape2D& a, const BoxShape2D& b) {
  Vec2 between = b.center - a.center;
  // Opposite edges share a normal, so two per box cover every candidate axis in 2D.
  const Vec2 axes[4] = {a.axis[0], a.axis[1], b.axis[0], b.axis[1]};
  for (Vec2 axis : axes)
    if (std::fabs(Vec2::Dot(between, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) return false;
  return true;
}

}  // namespace

bool Overlaps(const Shape3D& a, const Shape3D& b) {
  // The lambda is instantiated for every combination, so a new shape type needs a Pair overload in
  // both orders.
  return std::visit([](const auto& x, const auto& y) { return Pair(x, y); }, a, b);
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
  return std::visit([](const auto& x, const auto& y) { return Pair(x, y); }, a, b);
}

SphereShape BoundingSphere(const Shape3D& shape) {
  if (const auto* s = std::get_if<SphereShape>(&shape)) return *s;
  if (const auto* box = std::get_if<BoxShape>(&shape)) return {box->center, box->halfExtents.Magnitude()};
  const auto& c = std::get<CapsuleShape>(shape);
  // Centred halfway along the segment: ends 6 apart with radius 1 give 3 + 1 = 4.
  return {(c.a + c.b) * 0.5f, (c.b - c.a).Magnitude() * 0.5f + c.radius};
}

CircleShape2D BoundingCircle(const Shape2D& shape) {
  if (const auto* c = std::get_if<CircleShape2D>(&shape)) return *c;
  const auto& box = std::get<BoxShape2D>(shape);
  return {box.center, box.halfExtents.Magnitude()};
}

}  // namespace engine
