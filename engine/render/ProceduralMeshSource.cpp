#include "engine/render/ProceduralMeshSource.hpp"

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
  auto mesh = std::make_shared<const Mesh>(Build(p));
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
