#pragma once
// Builders of the simple shapes content uses, centred on the origin, normals of unit
// length pointing outwards, wound as Mesh.hpp says. Resolution arguments are clamped
// (segments 3..256, rings 2..256, subdivisions 1..256) and sizes taken as absolute
// values, so bad content cannot ask for a huge or inside-out mesh.
//
// Counts (S segments around the Y axis, R rings from pole to pole, N subdivisions):
//   Box       24 vertices (4 per face, hard edges), 36 indices.
//   Sphere    (S + 1)(R + 1) vertices (seam and poles repeated for the uvs),
//             6 S (R - 1) indices (no zero-area triangles at the poles).
//   Capsule   R is rounded up to even; (S + 1)(R + 2) vertices, 6 S R indices: a
//             sphere split at the equator with a cylinder band of height
//             (height - 2 radius) between the halves. With height <= 2 radius it is
//             the sphere of that radius.
//   Cylinder  along Y; 4 S + 4 vertices (side with a repeated seam, two capped
//             fans), 12 S indices.
//   Plane     in XZ facing +Y (one-sided, open); (N + 1)^2 vertices, 6 N^2 indices.
#include <cstdint>

#include "engine/render/Mesh.hpp"

namespace engine::ProceduralMesh {

Mesh Box(Vec3 size);
Mesh Sphere(float radius, int32_t segments = 24, int32_t rings = 16);
Mesh Capsule(float radius, float height, int32_t segments = 24, int32_t rings = 16);
Mesh Cylinder(float radius, float height, int32_t segments = 24);
Mesh Plane(float width, float depth, int32_t subdivisions = 1);

}  // namespace engine::ProceduralMesh
