/*
 * Builds vertex, normal, uv and index arrays for simple solids out of two generators. AddGrid
 * makes flat patches for Box and Plane, while AddLathe turns a profile of rows around Y for
 * Sphere, Capsule and the side of Cylinder, whose caps are fans made in place. Both append to the
 * mesh and offset their indices by the vertices already there, so parts can be combined in one
 * mesh. Each builder cleans its sizes and resolutions first and ends in Finish, which computes the
 * bounds once the vertices are complete.
 */
#include "engine/render/ProceduralMesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ProceduralMesh {

namespace {

// Caps memory, yet the largest capsule still has 257 x 258 = 66306 vertices, more than 16-bit
// indices can address.
constexpr int32_t kMaxResolution = 256;

int32_t ClampResolution(int32_t value, int32_t lowest) { return std::clamp(value, lowest, kMaxResolution); }

uint32_t Index(std::size_t i) { return static_cast<uint32_t>(i); }

// The three arrays grow together here, which keeps them equal in length as Mesh::IsValid demands.
void AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
  mesh.vertices.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
}

void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.push_back(a);
  mesh.indices.push_back(b);
  mesh.indices.push_back(c);
}

// A flat grid from `origin` spanning `u` and `v`; Cross(u, v) must point against
// `normal` for the winding of Mesh.hpp.
void AddGrid(Mesh& mesh, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal, int32_t n) {
  // Taken before any vertex is added, so the indices below point at this patch and not at earlier
  // ones.
  const uint32_t first = Index(mesh.vertices.size());
  const uint32_t row = static_cast<uint32_t>(n) + 1;
  for (int32_t j = 0; j <= n; ++j)
    for (int32_t i = 0; i <= n; ++i) {
      float fu = static_cast<float>(i) / static_cast<float>(n);
      float fv = static_cast<float>(j) / static_cast<float>(n);
      AddVertex(mesh, origin + u * fu + v * fv, normal, {fu, fv});
    }
  for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
      // With n = 2 and first = 0 a row has 3 vertices, so the first cell has a = 0, b = 3, c = 4,
      // d = 1 and gives triangles 0 3 4 and 0 4 1.
      uint32_t a = first + j * row + i;
      uint32_t b = a + row;      // one step along v
      uint32_t c = b + 1;        // one step along u and v
      uint32_t d = a + 1;        // one step along u
      AddTriangle(mesh, a, b, c);
      AddTriangle(mesh, a, c, d);
    }
}

// Rows of (segments + 1) vertices around Y; row k at height rowY[k] with the
// polar angle rowTheta[k] (0 at +Y, pi at -Y) giving radius and normal.
struct LatheRow {
  float theta;
  float y;
};

// Rows must run from top to bottom, theta rising, or the triangles would face inwards. Two rows
// may share a theta at different heights, which makes a straight band between them.
void AddLathe(Mesh& mesh, const LatheRow* rows, std::size_t rowCount, float radius, int32_t segments,
              float uvBottom, float uvTop) {
  const uint32_t first = Index(mesh.vertices.size());
  const uint32_t ring = static_cast<uint32_t>(segments) + 1;
  for (std::size_t k = 0; k < rowCount; ++k) {
    float st = std::sin(rows[k].theta), ct = std::cos(rows[k].theta);
    // Runs to segments inclusive: the last vertex lies where the first does but has u = 1, so the
    // texture does not run backwards across the last strip.
    for (int32_t i = 0; i <= segments; ++i) {
      float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vec3 n{st * std::cos(phi), ct, st * std::sin(phi)};
      // A shape of no height would divide zero by zero here, so its v is set to 0.
      float v = uvTop == uvBottom ? 0.0f : (rows[k].y - uvBottom) / (uvTop - uvBottom);
      AddVertex(mesh, {n.x * radius, rows[k].y, n.z * radius}, n,
                {static_cast<float>(i) / static_cast<float>(segments), v});
    }
  }
  // The float sine of kPi is not exactly zero, so poles are found with a tolerance. The finest
  // real row, at pi / 256, has a sine of about 0.012, far above it.
  const float poleEpsilon = 1e-6f;
  for (std::size_t k = 0; k + 1 < rowCount; ++k) {
    bool topPole = std::sin(rows[k].theta) < poleEpsilon;
    bool bottomPole = std::sin(rows[k + 1].theta) < poleEpsilon;
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = first + Index(k) * ring + i;  // upper row
      uint32_t b = a + 1;
      uint32_t d = a + ring;  // lower row
      uint32_t c = d + 1;
      // At a pole one edge of the quad has zero length: keep only the real triangle.
      if (!topPole) AddTriangle(mesh, a, b, c);
      // At the bottom pole c and d coincide, so the triangle a, b, c is the one kept; at the top a
      // and b coincide and a, c, d remains.
      if (!bottomPole) AddTriangle(mesh, a, c, d);
    }
  }
}

Mesh Finish(Mesh mesh) {
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

Mesh Box(Vec3 size) {
  Vec3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  struct Face {
    Vec3 n, u, v;
  };
  // Cross(u, v) = -n for every face.
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  Mesh mesh;
  mesh.vertices.reserve(24);
  mesh.indices.reserve(36);
  for (const Face& f : faces) {
    // Scaling by the half sizes turns the unit axes into offsets from the centre. For size (2, 4,
    // 6) the +X face starts at corner (1, -2, -3) and spans 6 along Z and 4 along Y. The unscaled
    // f.n is passed as the normal so that it keeps unit length.
    Vec3 n = Vec3::Scale(f.n, h), u = Vec3::Scale(f.u, h), v = Vec3::Scale(f.v, h);
    AddGrid(mesh, n - u - v, u * 2.0f, v * 2.0f, f.n, 1);
  }
  return Finish(std::move(mesh));
}

Mesh Sphere(float radius, int32_t segments, int32_t rings) {
  radius = std::fabs(radius);
  segments = ClampResolution(segments, 3);
  rings = ClampResolution(rings, 2);
  std::vector<LatheRow> rows;
  rows.reserve(static_cast<std::size_t>(rings) + 1);
  // Rows are spaced evenly in angle, not in height, and include both poles: 16 rings give 17 rows.
  for (int32_t j = 0; j <= rings; ++j) {
    float theta = kPi * static_cast<float>(j) / static_cast<float>(rings);
    rows.push_back({theta, std::cos(theta) * radius});
  }
  // Exact poles, so the pole test and the bounds do not depend on rounding.
  rows.back().theta = kPi;
  rows.back().y = -radius;
  Mesh mesh;
  AddLathe(mesh, rows.data(), rows.size(), radius, segments, -radius, radius);
  return Finish(std::move(mesh));
}

Mesh Capsule(float radius, float height, int32_t segments, int32_t rings) {
  radius = std::fabs(radius);
  height = std::fabs(height);
  segments = ClampResolution(segments, 3);
  rings = ClampResolution(rings, 2);
  // What is left of half the height once a cap is taken off: radius 0.5 and height 2 leave 0.5. At
  // height 1 nothing is left, and the negated test sends that case, and NaN, to Sphere.
  float halfCylinder = height * 0.5f - radius;
  if (!(halfCylinder > 0)) return Sphere(radius, segments, rings);
  // Each cap gets the same number of steps, so 5 rings become 3 per cap, 6 in all.
  const int32_t half = (rings + 1) / 2;
  std::vector<LatheRow> rows;
  rows.reserve(static_cast<std::size_t>(half) * 2 + 2);
  for (int32_t j = 0; j <= half; ++j) {
    float theta = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(half);
    rows.push_back({theta, std::cos(theta) * radius + halfCylinder});
  }
  // Sets the equator exactly, since the float cosine of a quarter turn is not quite zero. The
  // first row of the lower half gets the same treatment below; the two share their horizontal
  // normals, and the strip between them is the cylinder band.
  rows.back() = {0.5f * kPi, halfCylinder};
  for (int32_t j = 0; j <= half; ++j) {
    float theta = 0.5f * kPi + 0.5f * kPi * static_cast<float>(j) / static_cast<float>(half);
    rows.push_back({theta, std::cos(theta) * radius - halfCylinder});
  }
  rows[static_cast<std::size_t>(half) + 1] = {0.5f * kPi, -halfCylinder};
  rows.back() = {kPi, -halfCylinder - radius};
  Mesh mesh;
  float top = halfCylinder + radius;
  AddLathe(mesh, rows.data(), rows.size(), radius, segments, -top, top);
  return Finish(std::move(mesh));
}

Mesh Cylinder(float radius, float height, int32_t segments) {
  radius = std::fabs(radius);
  float h = std::fabs(height) * 0.5f;
  segments = ClampResolution(segments, 3);
  Mesh mesh;
  // Two rows at the equator angle give a straight side with horizontal normals. The caps add rim
  // vertices of their own because their normals point along Y.
  const LatheRow side[2] = {{0.5f * kPi, h}, {0.5f * kPi, -h}};
  AddLathe(mesh, side, 2, radius, segments, -h, h);
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? h : -h;
    const Vec3 normal{0, cap == 0 ? 1.0f : -1.0f, 0};
    const uint32_t centre = Index(mesh.vertices.size());
    AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    // The rim needs no repeated seam vertex: its uvs come from the position on the disc and match
    // after a full turn.
    for (int32_t i = 0; i < segments; ++i) {
      float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      AddVertex(mesh, {c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t here = centre + 1 + i;
      // The remainder closes the fan. With 3 segments the side takes vertices 0 to 7, the top
      // centre is 8 and the rim 9 to 11, so the last triangle joins 11 back to 9.
      uint32_t next = centre + 1 + (i + 1) % static_cast<uint32_t>(segments);
      // Going round with phi turns against +Y in this winding, so the top cap runs backwards.
      if (cap == 0)
        AddTriangle(mesh, centre, next, here);
      else
        AddTriangle(mesh, centre, here, next);
    }
  }
  return Finish(std::move(mesh));
}

Mesh Plane(float width, float depth, int32_t subdivisions) {
  subdivisions = ClampResolution(subdivisions, 1);
  // Negative sizes are made positive because flipping just one of them would turn the winding
  // against the fixed upward normal.
  float hw = std::fabs(width) * 0.5f, hd = std::fabs(depth) * 0.5f;
  Mesh mesh;
  // Cross(+X, +Z) = -Y: the grid faces +Y.
  AddGrid(mesh, {-hw, 0, -hd}, {2 * hw, 0, 0}, {0, 0, 2 * hd}, Vec3::Up(), subdivisions);
  return Finish(std::move(mesh));
}

}  // namespace engine::ProceduralMesh
