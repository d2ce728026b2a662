#pragma once
// Delivery of UI events to the handler interfaces of an object's components. An
// event for a hit object goes to the first object at or above it that has an
// eligible handler (so a press on a button's label reaches the button); every
// eligible handler of that object is called, in component order.
#include <cstddef>

#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine::ui_events {

inline bool Eligible(Component& c) {
  if (c.IsDestroyed()) return false;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) return b->isActiveAndEnabled();
  return c.sceneObject() && c.sceneObject()->activeInHierarchy();
}

template <class Handler>
bool HasHandler(const SceneObject& object) {
  for (const auto& c : object.components())
    if (dynamic_cast<Handler*>(c.get()) && Eligible(*c)) return true;
  return false;
}

// Calls `call(handler)` on every eligible handler of `object`. Returns whether any ran.
template <class Handler, class Call>
bool Execute(SceneObject* object, Call&& call) {
  if (!object || !object->IsAlive()) return false;
  bool any = false;
  // Indexed, because a handler may add components to the object it runs on.
  for (std::size_t i = 0; i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    auto* handler = dynamic_cast<Handler*>(c);
    if (!handler || !Eligible(*c)) continue;
    any = true;
    call(*handler);
  }
  return any;
}

template <class Handler>
SceneObject* FindHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->parent())
    if (HasHandler<Handler>(*o)) return o;
  return nullptr;
}

// Delivers to the first object at or above `start` that handles it; returns that object.
template <class Handler, class Call>
SceneObject* ExecuteHierarchy(SceneObject* start, Call&& call) {
  SceneObject* target = FindHandler<Handler>(start);
  if (target) Execute<Handler>(target, call);
  return target;
}

}  // namespace engine::ui_events
