/*
 * Takes the mesh from the component's own shape description and reflects that description's fields
 * after the base ones.
 */
#include "engine/render/SkinnedMeshRenderer.hpp"


namespace engine {

ENGINE_REGISTER(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer")

const std::shared_ptr<const Mesh>& SkinnedMeshRenderer::sharedMesh() {
  return source_.Get(sceneObject());
}

void SkinnedMeshRenderer::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  source_.ReflectFields(v);
}

}  // namespace engine
