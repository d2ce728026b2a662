#pragma once
// Draws the mesh of the MeshFilter on the same object with its material.
#include "engine/core/Object.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
  ENGINE_OBJECT(MeshRenderer, Renderer)
 public:
  // The filter's mesh; null without a filter or with an empty one.
  const Mesh* mesh() override;

 private:
  Ref<MeshFilter> filter_;
};

}  // namespace engine
