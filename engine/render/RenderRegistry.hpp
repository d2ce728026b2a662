#pragma once
// The per-world lists the renderer walks each frame: every enabled and active mesh
// renderer (MeshRenderer, SkinnedMeshRenderer), line renderer, particle system,
// blob shadow, dot, camera and light. Components join in OnEnable and leave in OnDisable, so a list
// never holds an inactive, disabled or destroyed component. Lists keep join order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/World.hpp"

namespace engine {

class Renderer;
class LineRenderer;
class ParticleSystem;
class BlobShadow;
class DotRenderer;
class Camera;
class Light;

class RenderRegistry : public WorldSystem {
 public:
  explicit RenderRegistry(World&) {}

  const std::vector<Renderer*>& renderers() const;
  const std::vector<LineRenderer*>& lineRenderers() const;
  const std::vector<ParticleSystem*>& particleSystems() const;
  const std::vector<BlobShadow*>& blobShadows() const;
  const std::vector<DotRenderer*>& dots() const;
  const std::vector<Camera*>& cameras() const;
  const std::vector<Light*>& lights() const;

  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(LineRenderer* r);
  void Remove(LineRenderer* r);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(BlobShadow* s);
  void Remove(BlobShadow* s);
  void Add(DotRenderer* d);
  void Remove(DotRenderer* d);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);

 private:
  // Each listed component keeps its place in its list (renderListSlot_, -1 when not
  // listed), so joining needs no search for a duplicate and leaving no search at all:
  // the leaver's place is emptied, and the gaps are closed (keeping the order) before
  // the list is next read, or once half of it is empty.
  template <class T>
  struct List {
    std::vector<T*> items;
    std::size_t gaps = 0;
  };
  template <class T>
  static void Join(List<T>& list, T* item);
  template <class T>
  static void Leave(List<T>& list, T* item);
  template <class T>
  static void Close(List<T>& list);
  template <class T>
  static const std::vector<T*>& Read(List<T>& list);

  // Mutable: reading closes the gaps first.
  mutable List<Renderer> renderers_;
  mutable List<LineRenderer> lineRenderers_;
  mutable List<ParticleSystem> particleSystems_;
  mutable List<BlobShadow> blobShadows_;
  mutable List<DotRenderer> dots_;
  mutable List<Camera> cameras_;
  mutable List<Light> lights_;
};

}  // namespace engine
