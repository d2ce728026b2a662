#pragma once
// Holds the mesh a MeshRenderer on the same object draws, described by the
// procedural shape fields of ProceduralMeshSource.hpp ("m_shape": "Box", "m_size", ...).
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/render/ProceduralMeshSource.hpp"

namespace engine {

class MeshFilter : public Component {
  ENGINE_OBJECT(MeshFilter, Component)
 public:
  // The shape description; edits take effect at the next mesh() call.
  ProceduralMeshParams& meshParams() { return source_.params; }
  const Mesh* mesh() { return sharedMesh().get(); }
  const std::shared_ptr<const Mesh>& sharedMesh();

  void Reflect(ReflectVisitor& v) override;

 private:
  ProceduralMeshSource source_;
};

}  // namespace engine
