#pragma once
// The authored description of a procedural mesh, shared by the components that
// carry one (MeshFilter, SkinnedMeshRenderer): a shape name and its size fields,
//   "m_shape": "Box" | "Sphere" | "Capsule" | "Cylinder" | "Plane" (empty: no mesh)
//   "m_size": [x, y, z]     box size; plane width (x) and depth (z)   default [1, 1, 1]
//   "m_radius"              sphere, capsule, cylinder                 default 0.5
//   "m_height"              capsule (caps included), cylinder         default 2
//   "m_segments"            around the Y axis                         default 24
//   "m_rings"               pole to pole (sphere, capsule)            default 16
//   "m_subdivisions"        plane cells per side                      default 1
// The mesh is built on first use and again whenever a field has changed since
// (however it was changed: loading, cloning or code); equal descriptions share
// one mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class SceneObject;

struct ProceduralMeshParams {
  std::string shape;
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  int32_t segments = 24;
  int32_t rings = 16;
  int32_t subdivisions = 1;
  bool operator==(const ProceduralMeshParams&) const = default;
};

class ProceduralMeshSource {
 public:
  ProceduralMeshParams params;

  // Lists the fields above, flat in the owning component.
  void ReflectFields(ReflectVisitor& v);
  // The mesh for the current fields; null for no shape or an unknown one (logged
  // once per change, naming the owner's object path).
  const std::shared_ptr<const Mesh>& Get(const SceneObject* owner);

  static bool IsKnownShape(std::string_view shape);

 private:
  ProceduralMeshParams built_;
  bool hasBuilt_ = false;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
