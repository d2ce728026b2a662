#pragma once
// Base of the components that draw something with a material. The authored
// material ("m_material", a resource path) is shared by every renderer naming it;
// material() gives this renderer its own copy, made on first access, so changing
// that copy's colour changes this renderer only. The renderer draws with
// activeMaterial(): the own copy once there is one, else the shared material.
// Enabled and active renderers are listed in the world's RenderRegistry.
#include <memory>

#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class RenderRegistry;

class Renderer : public Behaviour {
  ENGINE_OBJECT(Renderer, Behaviour)
 public:
  Material* sharedMaterial() const { return m_material.get(); }
  // Replaces the shared material and drops this renderer's own copy.
  void SetSharedMaterial(AssetRef<Material> material);
  // This renderer's own material, copied from the shared one (or a default
  // material when none is set) on first access. Never null.
  Material* material();
  bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
  // What the renderer draws with; null when there is no material at all.
  Material* activeMaterial() const { return ownMaterial_ ? ownMaterial_.get() : m_material.get(); }

  // The mesh drawn, in local space; null when there is none (lines, particles).
  virtual const Mesh* mesh() { return nullptr; }
  // World-space box around the mesh; a zero box at the object's position without one.
  Bounds bounds();

  // The world matrix the scene drawer last worked out for this renderer, with the
  // transform and its change count at the time (see Transform::changeCount).
  struct KeptMatrix {
    const Transform* transform = nullptr;
    uint64_t change = 0;
    Mat4 model;
  };
  KeptMatrix& keptMatrix() { return keptMatrix_; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 protected:
  // Which registry list this kind of renderer belongs to.
  virtual void Enlist(RenderRegistry& registry);
  virtual void Delist(RenderRegistry& registry);

 private:
  friend class RenderRegistry;
  int32_t renderListSlot_ = -1;  // place in the world's render list, kept by RenderRegistry
  AssetRef<Material> m_material;
  std::shared_ptr<Material> ownMaterial_;
  KeptMatrix keptMatrix_;
};

}  // namespace engine
