/*
 * Lists the shadow in its world's RenderRegistry while it is enabled, and names its fields for
 * reflection.
 */
#include "engine/render/BlobShadow.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER(BlobShadow, "Engine.BlobShadow")

void BlobShadow::OnEnable() {
  if (World* w = sceneObject()->world()) w->GetSystem<RenderRegistry>().Add(this);
}

void BlobShadow::OnDisable() {
  // A world without a registry has no entry to remove, so a null result is simply passed over.
  if (World* w = sceneObject()->world())
    if (auto* registry = w->FindSystem<RenderRegistry>()) registry->Remove(this);
}

void BlobShadow::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_size", m_size);
  v.Field("m_opacity", m_opacity);
  v.Field("m_groundHeight", m_groundHeight);
}

}  // namespace engine
