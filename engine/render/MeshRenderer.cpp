#include "engine/render/MeshRenderer.hpp"

namespace engine {

ENGINE_REGISTER(MeshRenderer, "Engine.MeshRenderer")

const Mesh* MeshRenderer::mesh() {
  // Looked up again only while missing, so a filter added later is found.
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  return filter_ ? filter_->mesh() : nullptr;
}

}  // namespace engine
