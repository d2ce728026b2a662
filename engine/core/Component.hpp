#pragma once
// A component lives on one scene object and lists its serialized fields in Reflect.
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)
 public:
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

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  // Set with the owner and whenever the owner's transform is replaced.
  Transform* ownerTransform_ = nullptr;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
};

}  // namespace engine
