/*
 * Lists the light in its world's RenderRegistry while it is enabled, and takes its direction from
 * the object's transform, or the world's forward when it has none.
 */
#include "engine/render/Light.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER(Light, "Engine.Light")

Vec3 Light::direction() const { return transform() ? transform()->forward() : Vec3::Forward(); }

void Light::OnEnable() {
  if (World* w = sceneObject()->world()) w->GetSystem<RenderRegistry>().Add(this);
}

void Light::OnDisable() {
  // The registry is only looked up here, and a missing one means there is no entry to remove.
  if (World* w = sceneObject()->world())
    if (auto* registry = w->FindSystem<RenderRegistry>()) registry->Remove(this);
}

void Light::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_color", m_color);
  v.Field("m_intensity", m_intensity);
  v.Field("m_ambientColor", m_ambientColor);
  v.Field("m_groundColor", m_groundColor);
}

}  // namespace engine
