#pragma once
// The per-world lists the renderer walks each frame: every enabled and active mesh
// renderer (MeshRenderer, SkinnedMeshRenderer), line renderer, particle system,
// blob shadow, dot, camera and light. Components join in OnEnable and leave in OnDisable, so a list
// never holds an inactive, disabled or destroyed component. Lists keep join order.
#include <algorithm>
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

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<LineRenderer*>& lineRenderers() const { return lineRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<BlobShadow*>& blobShadows() const { return blobShadows_; }
  const std::vector<DotRenderer*>& dots() const { return dots_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }

  void Add(Renderer* r) { AddTo(renderers_, r); }
  void Remove(Renderer* r) { std::erase(renderers_, r); }
  void Add(LineRenderer* r) { AddTo(lineRenderers_, r); }
  void Remove(LineRenderer* r) { std::erase(lineRenderers_, r); }
  void Add(ParticleSystem* p) { AddTo(particleSystems_, p); }
  void Remove(ParticleSystem* p) { std::erase(particleSystems_, p); }
  void Add(BlobShadow* s) { AddTo(blobShadows_, s); }
  void Remove(BlobShadow* s) { std::erase(blobShadows_, s); }
  void Add(DotRenderer* d) { AddTo(dots_, d); }
  void Remove(DotRenderer* d) { std::erase(dots_, d); }
  void Add(Camera* c) { AddTo(cameras_, c); }
  void Remove(Camera* c) { std::erase(cameras_, c); }
  void Add(Light* l) { AddTo(lights_, l); }
  void Remove(Light* l) { std::erase(lights_, l); }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }

  std::vector<Renderer*> renderers_;
  std::vector<LineRenderer*> lineRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<BlobShadow*> blobShadows_;
  std::vector<DotRenderer*> dots_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
};

}  // namespace engine
