#include "engine/render/ProceduralMeshSource.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ProceduralMesh.hpp"

namespace engine {

namespace {

using CacheKey = std::tuple<std::string, float, float, float, float, float, int32_t, int32_t, int32_t>;

CacheKey KeyOf(const ProceduralMeshParams& p) {
  return {p.shape, p.size.x, p.size.y, p.size.z, p.radius, p.height, p.segments, p.rings, p.subdivisions};
}

// Meshes alive somewhere, by description: many clones of one template share a mesh.
std::map<CacheKey, std::weak_ptr<const Mesh>>& Cache() {
  static std::map<CacheKey, std::weak_ptr<const Mesh>> cache;
  return cache;
}

Mesh Build(const ProceduralMeshParams& p) {
  if (p.shape == "Box") return ProceduralMesh::Box(p.size);
  if (p.shape == "Sphere") return ProceduralMesh::Sphere(p.radius, p.segments, p.rings);
  if (p.shape == "Capsule") return ProceduralMesh::Capsule(p.radius, p.height, p.segments, p.rings);
  if (p.shape == "Cylinder") return ProceduralMesh::Cylinder(p.radius, p.height, p.segments);
  return ProceduralMesh::Plane(p.size.x, p.size.z, p.subdivisions);
}

// How far, in pixels, a coarser build's edges may come inside the curve on screen.
constexpr float kMaxFacetError = 0.5f;
constexpr int32_t kFewestSegments = 3;
constexpr int32_t kFewestRings = 2;

// The deepest any edge's middle lies inside the smooth shape, as a fraction of its
// radius: a sphere's surface, or a capsule's round a spine along Y (the outline on
// screen is made of edges, so this is how far it can fall short of the curve).
float DeepestEdge(const Mesh& mesh, float radius, float halfSpine) {
  float deepest = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    for (std::size_t e = 0; e < 3; ++e) {
      const Vec3 mid = (mesh.vertices[mesh.indices[t + e]] + mesh.vertices[mesh.indices[t + (e + 1) % 3]]) * 0.5f;
      const Vec3 spine{0, std::clamp(mid.y, -halfSpine, halfSpine), 0};
      deepest = std::max(deepest, radius - (mid - spine).Magnitude());
    }
  return radius > 0 ? deepest / radius : 0;
}

// Coarser builds of spheres and capsules, drawn instead of the authored build where a
// round shape is small on screen: for each smaller count of segments, the rings that
// make the steps towards the poles about as long as those round the axis, used up
// to the on-screen radius at which its edges stay within kMaxFacetError of the curve.
void AddCoarserBuilds(const ProceduralMeshParams& p, Mesh& fine) {
  if (p.shape != "Sphere" && p.shape != "Capsule") return;
  const float radius = std::fabs(p.radius);
  // A capsule too short for its caps is built as a sphere (see ProceduralMesh::Capsule).
  const float halfSpine = p.shape == "Capsule" ? std::max(std::fabs(p.height) * 0.5f - radius, 0.0f) : 0.0f;
  const bool capsule = halfSpine > 0;
  if (!(radius > 0)) return;
  fine.curveRadius = radius;
  const int32_t segments = std::clamp(p.segments, kFewestSegments, 256), rings = std::clamp(p.rings, kFewestRings, 256);
  for (int32_t s = kFewestSegments; s < segments; ++s) {
    // A sphere's rings span half a turn; a capsule's cap rows, (rings + 1) / 2 of them, a quarter each.
    const int32_t wanted = capsule ? 2 * ((s + 3) / 4) - 1 : (s + 1) / 2;
    ProceduralMeshParams coarse = p;
    coarse.segments = s;
    coarse.rings = std::clamp(wanted, kFewestRings, rings);
    Mesh mesh = Build(coarse);
    const float depth = DeepestEdge(mesh, radius, halfSpine);
    const float reach = depth > 0 ? kMaxFacetError / depth : 0;
    if (!fine.coarser.empty() && reach <= fine.coarser.back().maxPixelRadius) continue;
    mesh.curveRadius = radius;
    fine.coarser.push_back({reach, std::make_shared<const Mesh>(std::move(mesh))});
  }
}

Mesh BuildWithCoarser(const ProceduralMeshParams& p) {
  Mesh mesh = Build(p);
  AddCoarserBuilds(p, mesh);
  return mesh;
}

bool HasNaN(const ProceduralMeshParams& p) {
  return std::isnan(p.size.x) || std::isnan(p.size.y) || std::isnan(p.size.z) || std::isnan(p.radius) ||
         std::isnan(p.height);
}

std::shared_ptr<const Mesh> Shared(const ProceduralMeshParams& p) {
  // NaN has no order, so such a description cannot be a map key; build it unshared.
  if (HasNaN(p)) return std::make_shared<const Mesh>(Build(p));
  auto& cache = Cache();
  CacheKey key = KeyOf(p);
  if (auto it = cache.find(key); it != cache.end())
    if (auto alive = it->second.lock()) return alive;
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  auto mesh = std::make_shared<const Mesh>(BuildWithCoarser(p));
  cache[key] = mesh;
  return mesh;
}

}  // namespace

bool ProceduralMeshSource::IsKnownShape(std::string_view s) {
  return s == "Box" || s == "Sphere" || s == "Capsule" || s == "Cylinder" || s == "Plane";
}

void ProceduralMeshSource::ReflectFields(ReflectVisitor& v) {
  v.Field("m_shape", params.shape);
  v.Field("m_size", params.size);
  v.Field("m_radius", params.radius);
  v.Field("m_height", params.height);
  v.Field("m_segments", params.segments);
  v.Field("m_rings", params.rings);
  v.Field("m_subdivisions", params.subdivisions);
}

const std::shared_ptr<const Mesh>& ProceduralMeshSource::Get(const SceneObject* owner) {
  if (hasBuilt_ && built_ == params) return mesh_;
  built_ = params;
  hasBuilt_ = true;
  mesh_.reset();
  if (params.shape.empty()) return mesh_;
  if (!IsKnownShape(params.shape)) {
    Log::Error(owner ? owner->Path() : std::string("mesh"), "unknown mesh shape \"{}\" (expected Box, Sphere, Capsule, Cylinder or Plane)",
               params.shape);
    return mesh_;
  }
  mesh_ = Shared(params);
  return mesh_;
}

}  // namespace engine
