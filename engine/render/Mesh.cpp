/*
 * Works out axis-aligned boxes and checks that a mesh's arrays fit together. Bounds are not
 * updated by themselves: RecalculateBounds() must run again after the vertices change.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Bounds Bounds::Transformed(const Mat4& m) const {
  // The centre moves with the matrix; each half size spreads over the axes by |M|.
  Vec3 c = m.MultiplyPoint(center);
  Vec3 e;
  // A quarter turn about z takes half sizes (1, 2, 3) to (2, 1, 3).
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
             std::fabs(m.m[2][row]) * extents.z;
  return {c, e};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from a vertex, not from zero, keeps the origin out of a box that does not reach it.
  Vec3 lo = vertices.front(), hi = vertices.front();
  for (const Vec3& v : vertices)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], v[i]);
      hi[i] = std::max(hi[i], v[i]);
    }
  bounds = Bounds::FromMinMax(lo, hi);
}

// An empty mesh passes.
bool Mesh::IsValid() const {
  if (normals.size() != vertices.size() || uvs.size() != vertices.size()) return false;
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
}

}  // namespace engine
