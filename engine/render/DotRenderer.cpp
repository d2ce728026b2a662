/*
 * Lists the dot in its world's RenderRegistry while it is enabled, and names its colour and
 * diameter for reflection.
 */
#include "engine/render/DotRenderer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER(DotRenderer, "Engine.DotRenderer")

void DotRenderer::OnEnable() {
  if (World* w = sceneObject()->world()) w->GetSystem<RenderRegistry>().Add(this);
}

void DotRenderer::OnDisable() {
  // Without a world or a registry there is nothing to leave.
  if (World* w = sceneObject()->world())
    if (auto* registry = w->FindSystem<RenderRegistry>()) registry->Remove(this);
}

void DotRenderer::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_color", m_color);
  v.Field("m_diameter", m_diameter);
}

}  // namespace engine
