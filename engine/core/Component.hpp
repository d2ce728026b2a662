#pragma once
// A component lives on one scene object and lists its serialized fields in Reflect.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/BlockPool.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)
 public:
  ENGINE_POOLED_ALLOCATION
  Component() = default;
  ~Component() override = default;

  SceneObject* sceneObject() const { return owner_; }
  // The owner's transform (null without an owner); kept here, since behaviours ask every frame.
  Transform* transform() const { return ownerTransform_; }
  const std::string& name() const;

  // Lists serialized fields and callable methods. Overrides call Super::Reflect first.
  virtual void Reflect(ReflectVisitor&) {}

  template <class T>
  T* GetComponent() const;

  // True between DestroyImmediate/end-of-frame destruction and the memory being freed.
  bool IsDestroyed() const { return destroyed_; }
  // Whether this is a Behaviour (set by Behaviour's constructor, so attaching, waking and
  // retiring a tree need no type lookup per component).
  bool isBehaviour() const { return isBehaviour_; }

 private:
  friend class SceneObject;
  friend class World;
  friend class Behaviour;
  SceneObject* owner_ = nullptr;
  // Set with the owner and whenever the owner's transform is replaced.
  Transform* ownerTransform_ = nullptr;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool isBehaviour_ = false;
};

// The component as a T, or null, as dynamic_cast would answer. When T and the
// component's own class both declare their engine types, the type tree answers it
// (a few pointer compares, where RTTI compares type names as strings); a class that
// did not declare its own type, or a T that is not an engine type, goes to RTTI.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_base_of_v<Component, T> && requires { T::StaticType(); }) {
    const TypeInfo& wanted = T::StaticType();
    const TypeInfo& type = component->GetType();
    if (wanted.cppType() == &typeid(T) && type.cppType() == &typeid(*component))
      return type.IsA(wanted) ? static_cast<T*>(component) : nullptr;
  }
  return dynamic_cast<T*>(component);
}

}  // namespace engine
