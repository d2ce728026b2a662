// Procedural shapes: documented counts, unit outward normals, winding that agrees
// with the normals, closed surfaces, volumes and bounds.
#include "engine/render/ProceduralMesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vec3;
namespace pm = engine::ProceduralMesh;

// Checks generated meshes against geometry that can be worked out by hand. Shapes() builds a table
// of meshes with their expected counts, volumes and extents, and most tests walk that table, so a
// new row is picked up by all of those at once. The fields closed, volumeTolerance and extents
// turn off checks that do not suit a shape. Index order matters: the winding, edge and volume
// tests read indices as triples whose cross product must point outwards.
struct ShapeCase {
  std::string name;
  Mesh mesh;
  std::size_t vertices;
  std::size_t indices;
  bool closed;
  float volume;  // of the smooth shape; the polyhedron lies a few percent inside it
  // A negative value skips the volume check, as for the coarsest sphere, which is too angular to
  // compare with a smooth one.
  float volumeTolerance;  // fraction of `volume`
  Vec3 extents;  // zero: not centred on the origin, bounds not checked
};

constexpr float kPiF = 3.14159265f;

std::vector<ShapeCase> Shapes() {
  // Volume grows with the cube of the radius, so the row with radius 0.5 divides this by 8.
  const float sphereVolume = 4.0f / 3.0f * kPiF;  // radius 1
  return {
      {"box 2x4x6", pm::Box({2, 4, 6}), 24, 36, true, 48.0f, 1e-6f, {1, 2, 3}},
      {"box with negative size", pm::Box({-1, 1, 1}), 24, 36, true, 1.0f, 1e-6f, {0.5f, 0.5f, 0.5f}},
      // 16 x 8: (16+1)(8+1) vertices, 6*16*(8-1) indices; a polyhedron a little inside the sphere.
      {"sphere r1 16x8", pm::Sphere(1, 16, 8), 153, 672, true, sphereVolume, 0.08f, {1, 1, 1}},
      {"sphere r0.5 default", pm::Sphere(0.5f), 25 * 17, 6 * 24 * 15, true, sphereVolume / 8, 0.03f,
       {0.5f, 0.5f, 0.5f}},
      // Capsule r 0.5, h 3: rings 8 -> (12+1)(8+2) vertices, 6*12*8 indices.
      {"capsule r0.5 h3", pm::Capsule(0.5f, 3, 12, 8), 130, 576, true,
       kPiF * 0.25f * 2.0f + 4.0f / 3.0f * kPiF * 0.125f, 0.08f, {0.5f, 1.5f, 0.5f}},
      // Odd rings round up to even: 7 -> 8.
      {"capsule odd rings", pm::Capsule(0.5f, 3, 12, 7), 130, 576, true,
       kPiF * 0.25f * 2.0f + 4.0f / 3.0f * kPiF * 0.125f, 0.08f, {0.5f, 1.5f, 0.5f}},
      {"short capsule is a sphere", pm::Capsule(1, 1, 16, 8), 153, 672, true, sphereVolume, 0.08f, {1, 1, 1}},
      // Cylinder r 1, h 2, 32 segments: 4*32+4 vertices, 12*32 indices.
      {"cylinder r1 h2", pm::Cylinder(1, 2, 32), 132, 384, true, 2 * kPiF, 0.01f, {1, 1, 1}},
      {"plane 10x4 n3", pm::Plane(10, 4, 3), 16, 54, false, 0, 0, {5, 0, 2}},
      {"resolution clamped low", pm::Sphere(1, 1, 1), 4 * 3, 6 * 3 * 1, true, 0, -1, {}},
  };
}

TEST(ProceduralMeshTest, CountsMatchTheDocumentedFormulas) {
  for (const ShapeCase& c : Shapes()) {
    EXPECT_TRUE(c.mesh.IsValid()) << c.name;
    EXPECT_EQ(c.mesh.vertexCount(), c.vertices) << c.name;
    EXPECT_EQ(c.mesh.indices.size(), c.indices) << c.name;
  }
}

TEST(ProceduralMeshTest, ResolutionIsClampedAgainstHugeRequests) {
  Mesh m = pm::Sphere(1, 1000000, 1000000);
  // Both resolutions are capped at 256, and the vertex grid has one more than that each way.
  // Without the cap the request would ask for about 10^12 vertices.
  EXPECT_EQ(m.vertexCount(), 257u * 257u);
}

TEST(ProceduralMeshTest, NormalsAreUnitAndPointAwayFromTheCentre) {
  for (const ShapeCase& c : Shapes()) {
    for (std::size_t i = 0; i < c.mesh.vertexCount(); ++i) {
      const Vec3 n = c.mesh.normals[i];
      ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-5f) << c.name << " vertex " << i;
      if (c.closed) {
        // Every shape is convex and centred, so outward means away from the origin.
        ASSERT_GT(Vec3::Dot(n, c.mesh.vertices[i]), 0.0f) << c.name << " vertex " << i;
      } else {
        // The open shape is the flat plane, whose normals all point up.
        ASSERT_NEAR(n.y, 1.0f, 1e-6f) << c.name;
      }
    }
  }
}

TEST(ProceduralMeshTest, TrianglesFaceTheWayTheirNormalsDo) {
  for (const ShapeCase& c : Shapes()) {
    const Mesh& m = c.mesh;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
      // The third corner is called d because c is already the case.
      uint32_t a = m.indices[3 * t], b = m.indices[3 * t + 1], d = m.indices[3 * t + 2];
      // The direction of this product follows the index order and its length is twice the
      // triangle's area, so it shows both winding and collapsed triangles.
      Vec3 face = Vec3::Cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
      ASSERT_GT(face.Magnitude(), 0.0f) << c.name << " triangle " << t << " has no area";
      // Corner normals differ on curved shapes, so their sum serves as the direction the triangle
      // should face.
      Vec3 n = m.normals[a] + m.normals[b] + m.normals[d];
      ASSERT_GT(Vec3::Dot(face, n), 0.0f) << c.name << " triangle " << t << " is wound backwards";
    }
  }
}

// Vertices at the same place (seams, poles, box corners) count as one.
std::vector<uint32_t> Weld(const Mesh& m) {
  // Keys are coordinates rounded to 1/10000, so places computed with slightly different rounding
  // still meet: 0.50001 and 0.49999 both become 5000.
  std::map<std::tuple<long, long, long>, uint32_t> ids;
  std::vector<uint32_t> out;
  for (const Vec3& v : m.vertices) {
    auto key = std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f));
    // An existing key keeps its first id, while a new place gets the map's size before insertion,
    // so ids run 0, 1, 2 in order of appearance.
    auto [it, added] = ids.emplace(key, static_cast<uint32_t>(ids.size()));
    out.push_back(it->second);
  }
  // Holds one id per mesh vertex, so it can be indexed with the mesh's own indices.
  return out;
}

TEST(ProceduralMeshTest, ClosedShapesHaveEveryEdgeSharedOnceEachWay) {
  for (const ShapeCase& c : Shapes()) {
    if (!c.closed) continue;
    // Without welding, the two sides of a seam or box edge would use different indices and each
    // such edge would look open.
    const std::vector<uint32_t> id = Weld(c.mesh);
    // Counts edges by direction. Neighbouring triangles with the same winding run along their
    // common edge in opposite ways, so an edge {3, 7} needs exactly one partner {7, 3}.
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (std::size_t t = 0; t < c.mesh.triangleCount(); ++t) {
      uint32_t v[3] = {id[c.mesh.indices[3 * t]], id[c.mesh.indices[3 * t + 1]], id[c.mesh.indices[3 * t + 2]]};
      ASSERT_TRUE(v[0] != v[1] && v[1] != v[2] && v[0] != v[2]) << c.name << " degenerate triangle " << t;
      for (int e = 0; e < 3; ++e) ++directed[{v[e], v[(e + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed) {
      ASSERT_EQ(count, 1) << c.name << " edge used twice the same way";
      ASSERT_EQ(directed.count({edge.second, edge.first}), 1u) << c.name << " open edge";
    }
  }
}

TEST(ProceduralMeshTest, ClosedShapesEncloseTheirVolume) {
  for (const ShapeCase& c : Shapes()) {
    if (!c.closed || c.volumeTolerance < 0) continue;
    // Divergence theorem: positive only when every face points outwards.
    double volume = 0;
    const Mesh& m = c.mesh;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
      Vec3 a = m.vertices[m.indices[3 * t]], b = m.vertices[m.indices[3 * t + 1]],
           d = m.vertices[m.indices[3 * t + 2]];
      // A sixth of the triple product is the signed volume of the tetrahedron from the origin to
      // this triangle. For the 2x4x6 box the twelve of them add up to 48.
      volume += Vec3::Dot(a, Vec3::Cross(b, d)) / 6.0;
    }
    EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance) << c.name;
  }
}

TEST(ProceduralMeshTest, BoundsAreCentredAndSizedByTheShape) {
  for (const ShapeCase& c : Shapes()) {
    // Skips only rows whose extents are zero on all axes, so the flat plane with {5, 0, 2} is
    // still checked.
    if (c.extents == Vec3{}) continue;
    const engine::Bounds& b = c.mesh.bounds;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.center[i], 0.0f, 1e-5f) << c.name << " axis " << i;
      EXPECT_NEAR(b.extents[i], c.extents[i], 1e-5f) << c.name << " axis " << i;
    }
  }
}

TEST(ProceduralMeshTest, UvsStayInTheUnitSquare) {
  for (const ShapeCase& c : Shapes())
    for (const engine::Vec2& uv : c.mesh.uvs) {
      ASSERT_GE(uv.x, -1e-6f) << c.name;
      ASSERT_LE(uv.x, 1.0f + 1e-6f) << c.name;
      ASSERT_GE(uv.y, -1e-6f) << c.name;
      ASSERT_LE(uv.y, 1.0f + 1e-6f) << c.name;
    }
}

TEST(ProceduralMeshTest, TransformedBoundsEncloseTheMovedBox) {
  engine::Bounds local{{0, 0, 0}, {1, 2, 3}};
  engine::Mat4 m = engine::Mat4::TRS({10, 0, 0}, engine::Quat::Euler(0, 90, 0), {2, 2, 2});
  engine::Bounds world = local.Transformed(m);
  // A quarter turn about Y swaps the x and z sizes; the scale doubles them.
  EXPECT_NEAR(world.center.x, 10.0f, 1e-4f);
  // The local half size 3 along z turns into x and doubles to 6, while the 1 along x ends up as 2
  // along z.
  EXPECT_NEAR(world.extents.x, 6.0f, 1e-4f);
  EXPECT_NEAR(world.extents.y, 4.0f, 1e-4f);
  EXPECT_NEAR(world.extents.z, 2.0f, 1e-4f);
}

}  // namespace
