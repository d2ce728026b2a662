/*
 * Hands mesh requests and field reflection to source_, which rebuilds the mesh when its parameters
 * have changed and names the owning object in errors.
 */
#include "engine/render/MeshFilter.hpp"


namespace engine {

ENGINE_REGISTER(MeshFilter, "Engine.MeshFilter")

const std::shared_ptr<const Mesh>& MeshFilter::sharedMesh() {
  return source_.Get(sceneObject());
}

void MeshFilter::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  source_.ReflectFields(v);
}

}  // namespace engine
