/*
 * Keeps one list for each kind of component the renderer draws or uses, all run by the same four
 * templates. Join and Leave find a component's place through the slot number stored in the
 * component itself, Close packs a list and renumbers the slots, and Read packs if needed before
 * handing the list out. Slot and position must agree at all times, because Leave empties the slot
 * without checking which pointer is there.
 */
#include "engine/render/RenderRegistry.hpp"

#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DotRenderer.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

template <class T>
void RenderRegistry::Join(List<T>& list, T* item) {
  // A component already listed keeps its earlier place.
  if (item->renderListSlot_ >= 0) return;
  item->renderListSlot_ = static_cast<int32_t>(list.items.size());
  list.items.push_back(item);
}

template <class T>
void RenderRegistry::Leave(List<T>& list, T* item) {
  if (item->renderListSlot_ < 0) return;
  // Leaving a null instead of erasing keeps every other component's slot valid.
  list.items[static_cast<std::size_t>(item->renderListSlot_)] = nullptr;
  item->renderListSlot_ = -1;
  // With four entries, two leavers only add gaps (2 * 2 is not above 4); the third closes the
  // list.
  if (++list.gaps * 2 > list.items.size()) Close(list);
}

template <class T>
void RenderRegistry::Close(List<T>& list) {
  std::size_t out = 0;
  for (T* item : list.items) {
    if (!item) continue;
    item->renderListSlot_ = static_cast<int32_t>(out);
    // Packing in place works because out never runs ahead of the entry being read.
    list.items[out++] = item;
  }
  list.items.resize(out);
  list.gaps = 0;
}

template <class T>
const std::vector<T*>& RenderRegistry::Read(List<T>& list) {
  if (list.gaps > 0) Close(list);
  // This is the live vector: a later Join may reallocate it and a Leave may put nulls in it.
  return list.items;
}

const std::vector<Renderer*>& RenderRegistry::renderers() const { return Read(renderers_); }
const std::vector<LineRenderer*>& RenderRegistry::lineRenderers() const { return Read(lineRenderers_); }
const std::vector<ParticleSystem*>& RenderRegistry::particleSystems() const { return Read(particleSystems_); }
const std::vector<BlobShadow*>& RenderRegistry::blobShadows() const { return Read(blobShadows_); }
const std::vector<DotRenderer*>& RenderRegistry::dots() const { return Read(dots_); }
const std::vector<Camera*>& RenderRegistry::cameras() const { return Read(cameras_); }
const std::vector<Light*>& RenderRegistry::lights() const { return Read(lights_); }

void RenderRegistry::Add(Renderer* r) { Join(renderers_, r); }
void RenderRegistry::Remove(Renderer* r) { Leave(renderers_, r); }
void RenderRegistry::Add(LineRenderer* r) { Join(lineRenderers_, r); }
void RenderRegistry::Remove(LineRenderer* r) { Leave(lineRenderers_, r); }
void RenderRegistry::Add(ParticleSystem* p) { Join(particleSystems_, p); }
void RenderRegistry::Remove(ParticleSystem* p) { Leave(particleSystems_, p); }
void RenderRegistry::Add(BlobShadow* s) { Join(blobShadows_, s); }
void RenderRegistry::Remove(BlobShadow* s) { Leave(blobShadows_, s); }
void RenderRegistry::Add(DotRenderer* d) { Join(dots_, d); }
void RenderRegistry::Remove(DotRenderer* d) { Leave(dots_, d); }
void RenderRegistry::Add(Camera* c) { Join(cameras_, c); }
void RenderRegistry::Remove(Camera* c) { Leave(cameras_, c); }
void RenderRegistry::Add(Light* l) { Join(lights_, l); }
void RenderRegistry::Remove(Light* l) { Leave(lights_, l); }

}  // namespace engine
