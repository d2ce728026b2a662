#pragma once
// Distance primitives shared by the overlap tests and the ray queries.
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

// Where a collider's local centre lands in the world: t.TransformPoint(center), to the bit.
Vec3 PlacedCenter(const Transform& t, Vec3 center);

// Squared distance from a point (in the box's frame) to the box; 0 inside.
float SqrDistancePointAabb(Vec3 localPoint, Vec3 halfExtents);
float SqrDistancePointSegment(Vec3 p, Vec3 a, Vec3 b);
float SqrDistanceSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
// Whether the segment (in the box's frame) touches the box.
bool SegmentTouchesAabb(Vec3 localP0, Vec3 localP1, Vec3 halfExtents);
// Squared distance from a segment (in the box's frame) to the box; 0 when they touch.
float SqrDistanceSegmentAabb(Vec3 localP0, Vec3 localP1, Vec3 halfExtents);

}  // namespace engine
