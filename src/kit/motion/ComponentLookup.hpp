#pragma once
// Framework lookup: a component on the object itself, or else on the nearest parent that has one.
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace PLCore::Extensions {

template <class T>
T* GetComponentInSelfOrParents(const engine::SceneObject* object) {
  for (const engine::SceneObject* o = object; o; o = o->parent())
    if (T* found = o->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* GetComponentInSelfOrParents(const engine::Component* component) {
  return component ? GetComponentInSelfOrParents<T>(component->sceneObject()) : nullptr;
}

}  // namespace PLCore::Extensions
