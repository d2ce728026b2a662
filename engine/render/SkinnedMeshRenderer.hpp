#pragma once
// A renderer for character bodies. It carries its own mesh description (the
// procedural shape fields of ProceduralMeshSource.hpp) instead of using a
// MeshFilter; there is no skinning yet, the game only recolours its material.
#include <memory>

#include "engine/render/ProceduralMeshSource.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
  ENGINE_OBJECT(SkinnedMeshRenderer, Renderer)
 public:
  ProceduralMeshParams& meshParams() { return source_.params; }
  const Mesh* mesh() override { return sharedMesh().get(); }
  const std::shared_ptr<const Mesh>& sharedMesh();

  void Reflect(ReflectVisitor& v) override;

 private:
  ProceduralMeshSource source_;
};

}  // namespace engine
