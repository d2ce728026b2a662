#pragma once
// A named object in a scene: an active flag, a tag, a transform, components, and
// ordered children that it owns. Objects outside any world (templates) never run
// hooks; attaching a tree to a world wakes its behaviours.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;
class World;
class Behaviour;

class SceneObject : public Object {
  ENGINE_OBJECT(SceneObject, Object)
 public:
  ENGINE_POOLED_ALLOCATION
  explicit SceneObject(std::string name = "New Object");
  ~SceneObject() override;

  // Creates an object in the current world's active scene (or under `parent`).
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int32_t layer() const { return layer_; }
  void SetLayer(int32_t layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // It and all its parents are active, and it lives in a world.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_.get(); }
  // Replaces the transform with another kind (such as a UI rect transform) before the
  // object is attached to a world; the position, rotation and scale carry over.
  void ReplaceTransform(std::unique_ptr<Transform> transform);

  Scene* scene() const { return scene_; }
  World* world() const { return world_; }
  bool IsTemplate() const { return world_ == nullptr; }
  // Path from the root, such as "Hospital/Room 1/Doctor".
  std::string Path() const;

  // Components -------------------------------------------------------------
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);
  // Takes ownership of a component created elsewhere (loading, cloning).
  Component* AttachComponent(std::unique_ptr<Component> component);
  // Room for this many components and children, before they are attached one by one.
  void Reserve(std::size_t components, std::size_t children) {
    components_.reserve(components);
    children_.reserve(children);
  }

  template <class T>
  T* GetComponent() const {
    if (auto* t = ComponentAs<T>(transform_.get())) return t;
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    if (auto* t = ComponentAs<T>(transform_.get())) out.push_back(t);
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  }
  // Depth-first in hierarchy order, starting with this object.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
    GetComponents<T>(out);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Components in order, the transform excluded.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Grows whenever a component is added or destroyed, so lookups can be kept.
  uint32_t componentsVersion() const { return componentsVersion_; }

  // Hierarchy ---------------------------------------------------------------
  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Moves this object under `parent` (null: to the root of its scene).
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  SceneObject* Find(std::string_view path) const;

  // Adds an object created outside any world (loaded or cloned) as the last child,
  // or at `index`; if this object is in a world, the new tree wakes up.
  SceneObject* AttachChild(std::unique_ptr<SceneObject> child, int index = -1);
  // Removes a child from the hierarchy and hands over its ownership.
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

 private:
  friend class World;
  friend class Scene;
  friend class Behaviour;

  void SetWorldRecursive(World* world, Scene* scene);
  void RefreshActiveInHierarchy();
  void Activate();
  void Deactivate();
  void WakeComponent(Component* c);
  bool ParentActive() const;
  std::vector<std::unique_ptr<SceneObject>>& SiblingList();

  std::string name_;
  std::string tag_ = "Untagged";
  int32_t layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;
  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  Scene* scene_ = nullptr;
  World* world_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
