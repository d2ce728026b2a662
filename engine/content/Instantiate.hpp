#pragma once
// Cloning of templates and live objects. The clone's serialized fields are copied;
// references that point inside the cloned tree are remapped to the clone's own
// objects, the others are kept. The clone's behaviours get Awake/OnEnable before
// the call returns (when it lands in an active place of a world).
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

// Clone under `parent` (null: root of the current world's active scene). With
// `worldPositionStays` the clone keeps the original's world pose, otherwise its
// local pose is taken relative to the parent.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr,
                         bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

template <class T>
T* Instantiate(const T* originalComponent, SceneObject* parent = nullptr, bool worldPositionStays = false) {
  if (!originalComponent) return nullptr;
  const SceneObject* source = originalComponent->sceneObject();
  SceneObject* clone = Instantiate(source, parent, worldPositionStays);
  return clone ? clone->template GetComponent<T>() : nullptr;
}

// Clones a tree without attaching it anywhere (no hooks run yet).
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

}  // namespace engine
