/*
 * Looks after a renderer's material, its world bounds and its place in the world's render lists.
 * OnEnable and OnDisable find the registry and leave the choice of list to the virtual Enlist and
 * Delist, so a subclass can join another one.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Renderer, "Engine.Renderer")

void Renderer::SetSharedMaterial(AssetRef<Material> material) {
  m_material = std::move(material);
  // activeMaterial() prefers the own copy, which would otherwise go on hiding the new material.
  ownMaterial_.reset();
}

Material* Renderer::material() {
  if (!ownMaterial_) ownMaterial_ = m_material ? m_material->Clone() : std::make_shared<Material>();
  return ownMaterial_.get();
}

Bounds Renderer::bounds() {
  Transform* t = transform();
  const Mesh* m = mesh();
  if (!t) return {};
  if (!m) return {t->position(), {}};
  return m->bounds.Transformed(t->localToWorldMatrix());
}

void Renderer::OnEnable() {
  if (World* w = sceneObject()->world()) Enlist(w->GetSystem<RenderRegistry>());
}

void Renderer::OnDisable() {
  // Without a registry in the world there is no list to leave.
  if (World* w = sceneObject()->world())
    if (auto* registry = w->FindSystem<RenderRegistry>()) Delist(*registry);
}

void Renderer::Enlist(RenderRegistry& registry) { registry.Add(this); }
void Renderer::Delist(RenderRegistry& registry) { registry.Remove(this); }

void Renderer::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_material", m_material);
}

}  // namespace engine
