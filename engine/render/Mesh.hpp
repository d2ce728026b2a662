#pragma once
// Triangle mesh data for the renderer: one normal and one texture coordinate per
// vertex, three indices per triangle. Triangles are wound so that
// Cross(b - a, c - a) points out of the front face (clockwise seen from the front
// in our left-handed space), the same side as the vertex normals.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// Axis-aligned box given by its centre and half sizes.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const;
  static Bounds FromMinMax(Vec3 lo, Vec3 hi);
  // The world-space box around this local box seen through `localToWorld`.
  Bounds Transformed(const Mat4& localToWorld) const;
};

struct Mesh;

// A coarser build of a round mesh, good enough while its curves span at most
// `maxPixelRadius` pixels on screen: its facets then stay within a fixed fraction
// of a pixel of the true curve, as the fine build's do on a big screen.
struct MeshDetail {
  float maxPixelRadius = 0;
  std::shared_ptr<const Mesh> mesh;
};

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  Bounds bounds;
  // Radius of the curve the facets follow (spheres, capsules), 0 for flat shapes; and
  // the coarser builds of the same shape, smallest `maxPixelRadius` first.
  float curveRadius = 0;
  std::vector<MeshDetail> coarser;

  std::size_t vertexCount() const { return vertices.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  // Recomputes `bounds` from the vertices (a zero box at the origin when empty).
  void RecalculateBounds();
  // Per-vertex arrays agree in length, whole triangles, every index in range.
  bool IsValid() const;
};

}  // namespace engine
