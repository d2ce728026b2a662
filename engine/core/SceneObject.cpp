/*
 * Holds the object tree: each object owns its transform, components and children, and knows its
 * world and scene. Tree edits relink the object, tell the transform that the hierarchy changed,
 * spread world and scene down the subtree, and finally refresh the active state. Activation and
 * deactivation then travel from parent to child and call the behaviours' hooks. Since a hook may
 * edit the same tree, those walks use snapshots and check the state again as they go.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER(SceneObject, "SceneObject")

namespace {

// The pointers of an owning list as they are now, for walks whose hooks may add to
// or remove from the list. Short lists (nearly all) are kept on the stack.
template <class T>
class Snapshot {
 public:
  // Copies plain pointers without owning them: entries added later are not visited, and the walk
  // has to recheck each one. Eight pointers still fit in local_; nine go to heap_.
  explicit Snapshot(const std::vector<std::unique_ptr<T>>& list) : size_(list.size()) {
    T** out = local_;
    if (size_ > kLocal) {
      heap_.resize(size_);
      out = heap_.data();
    }
    for (std::size_t i = 0; i < size_; ++i) out[i] = list[i].get();
    data_ = out;
  }
  // data_ may point into this object's own local_, so a copied snapshot would read the array of
  // the original.
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  T* const* begin() const { return data_; }
  T* const* end() const { return data_ + size_; }

 private:
  static constexpr std::size_t kLocal = 8;
  std::size_t size_;
  T* local_[kLocal];
  std::vector<T*> heap_;
  T* const* data_;
};

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>()) {
  transform_->owner_ = this;
  transform_->ownerTransform_ = transform_.get();
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  World* world = World::Current();
  if (!world) {
    Log::Error("SceneObject", "cannot create '{}': no world is running", name);
    return nullptr;
  }
  return world->CreateObject(std::move(name), parent);
}

// The old transform's values and watch are taken over while it still exists, and it is invalidated
// in the registry before the assignment frees it. Components cache the transform pointer, so all
// are repointed before Replaced() runs.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  transform->SetLocalPosition(transform_->localPosition());
  transform->SetLocalRotation(transform_->localRotation());
  transform->SetLocalScale(transform_->localScale());
  transform->owner_ = this;
  transform->TakeWatchFrom(*transform_);
  ObjectRegistry::Invalidate(transform_.get());
  transform_ = std::move(transform);
  transform_->ownerTransform_ = transform_.get();
  for (auto& c : components_) c->ownerTransform_ = transform_.get();
  transform_->Replaced();
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

// A root has no parent to ask, so being in a world stands in for an active one.
bool SceneObject::ParentActive() const { return parent_ ? parent_->activeInHierarchy_ : world_ != nullptr; }

// Without a world or below an inactive parent only the flag changes; a later activation of the
// tree reads it.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!world_ || destroyed_ || !ParentActive()) return;
  if (active)
    Activate();
  else
    Deactivate();
}

// Runs Awake once, then OnEnable, then queues Start. Each flag is set before its hook, so a nested
// activation does not repeat it: if Awake switches the object off and on again, the inner pass
// calls OnEnable and the outer one finds onEnableCalled_ set.
void SceneObject::WakeComponent(Component* c) {
  auto* b = AsBehaviour(c);
  if (!b || b->IsDestroyed()) return;
  if (!b->awoken_) {
    b->awoken_ = true;
    b->Awake();
    if (b->IsDestroyed() || !activeInHierarchy_) return;
  }
  if (b->enabled_ && !b->onEnableCalled_) {
    b->onEnableCalled_ = true;
    b->OnEnable();
    if (b->IsDestroyed()) return;
    // OnEnable may have deactivated the object, which clears onEnableCalled_; Start is then left
    // to a later activation.
    if (!b->started_ && !b->startQueued_ && b->onEnableCalled_) world_->QueueStart(b);
  }
}

void SceneObject::Activate() {
  activeInHierarchy_ = true;
  // Hooks may add or remove components and children, so walk snapshots.
  const Snapshot<Component> comps(components_);
  for (Component* c : comps) {
    WakeComponent(c);
    // A hook that switched the object off has already run Deactivate over it, so going on would
    // wake what was just put to sleep.
    if (!activeInHierarchy_ || destroyed_) return;
  }
  const Snapshot<SceneObject> kids(children_);
  for (SceneObject* child : kids) {
    // Earlier hooks may have destroyed, moved, switched off or already activated this child.
    if (child->destroyed_ || child->parent_ != this || !child->activeSelf_ || child->activeInHierarchy_) continue;
    child->Activate();
    if (!activeInHierarchy_ || destroyed_) return;
  }
}

// Routines stop even for behaviours that were not enabled, since those can own some too. Clearing
// onEnableCalled_ before the hook gives each OnEnable at most one OnDisable, even if the hook
// deactivates again.
void SceneObject::Deactivate() {
  activeInHierarchy_ = false;
  const Snapshot<Component> comps(components_);
  for (Component* c : comps) {
    auto* b = AsBehaviour(c);
    if (!b || b->IsDestroyed()) continue;
    world_->routines().StopAll(b);
    if (b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      b->OnDisable();
    }
  }
  const Snapshot<SceneObject> kids(children_);
  for (SceneObject* child : kids)
    if (!child->destroyed_ && child->parent_ == this && child->activeInHierarchy_) child->Deactivate();
}

// Compares the wanted state with the current one, so calling it after any tree change is harmless.
// An active object moved below an inactive parent gets false against true and is deactivated.
void SceneObject::RefreshActiveInHierarchy() {
  bool shouldBe = world_ && !destroyed_ && activeSelf_ && ParentActive();
  if (shouldBe == activeInHierarchy_) return;
  if (shouldBe)
    Activate();
  else
    Deactivate();
}

// Behaviours register only on the step from no world to a world, so a move between parents or
// scenes does not register them again. Awake and OnEnable are left to the activation that follows.
void SceneObject::SetWorldRecursive(World* world, Scene* scene) {
  bool entering = world_ == nullptr && world != nullptr;
  world_ = world;
  scene_ = scene;
  if (entering)
    for (auto& c : components_)
      if (auto* b = AsBehaviour(c.get())) world->RegisterBehaviour(b);
  for (auto& child : children_) child->SetWorldRecursive(world, scene);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  std::unique_ptr<Object> created = type.Create();
  auto* component = dynamic_cast<Component*>(created.get());
  if (!component) {
    Log::Error(Path(), "type '{}' is not a creatable component", type.Name());
    return nullptr;
  }
  // Ownership is released only after the cast succeeded; on the error path above, created still
  // frees the object.
  created.release();
  return AttachComponent(std::unique_ptr<Component>(component));
}

// The component is linked and listed before it wakes, so its hooks can already reach the object
// and its siblings. Outside a world, registering waits for SetWorldRecursive and waking for
// Activate.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->ownerTransform_ = transform_.get();
  components_.push_back(std::move(component));
  ++componentsVersion_;
  transform_->NoteLayoutChangeBelow();
  if (world_) {
    if (auto* b = AsBehaviour(raw)) world_->RegisterBehaviour(b);
    if (activeInHierarchy_) WakeComponent(raw);
  }
  return raw;
}

// Needs a parent or a scene; SetSiblingIndex rules out having neither before it calls.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
  if (parent_) return parent_->children_;
  return scene_->roots_;
}

int SceneObject::siblingIndex() const {
  if (!parent_ && !scene_) return 0;
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, counted after the removal. In A B C D, moving A to 2 leaves B C
// D and then gives B C A D. Values outside the list are clamped, here 9 to 3.
void SceneObject::SetSiblingIndex(int index) {
  if (!parent_ && !scene_) return;
  auto& list = SiblingList();
  int current = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  std::unique_ptr<SceneObject> self = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
  transform_->NoteLayoutChangeNow();
}

// Takes the first living child with each name and does not go back: if only the second of two
// children named A has a B, "A/B" gives null. An empty path gives this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* node = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : node->children_)
      if (c->name_ == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(node);
}

SceneObject* SceneObject::AttachChild(std::unique_ptr<SceneObject> child, int index) {
  SceneObject* raw = child.get();
  raw->parent_ = this;
  raw->transform_->HierarchyChanged();
  if (index < 0 || index > static_cast<int>(children_.size()))
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
  if (world_) {
    raw->SetWorldRecursive(world_, scene_);
    raw->RefreshActiveInHierarchy();
  }
  return raw;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == child) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      owned->transform_->HierarchyChanged();
      return owned;
    }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error(Path(), "cannot become a child of its own descendant '{}'", newParent->Path());
      return;
    }
  if (newParent && newParent->world_ != world_) {
    Log::Error(Path(), "cannot move under '{}' of another world", newParent->Path());
    return;
  }
  if (!newParent && !world_) {
    Log::Error(Path(), "a template object cannot become a root");
    return;
  }
  // World values depend on the parent chain, so they are read before the object is unlinked.
  Vec3 worldPos = transform_->position();
  Quat worldRot = transform_->rotation();
  Vec3 worldScale = transform_->lossyScale();

  std::unique_ptr<SceneObject> self;
  if (parent_)
    self = parent_->DetachChild(this);
  else if (scene_)
    self = scene_->DetachRoot(this);
  if (!self) return;  // a template root is owned by its holder and cannot move

  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  if (newParent) {
    self->parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    targetScene->roots_.push_back(std::move(self));
  }
  // Must come before the world setters below, which have to work against the new parent.
  transform_->HierarchyChanged();
  if (world_) SetWorldRecursive(world_, targetScene);

  if (worldPositionStays) {
    transform_->SetPosition(worldPos);
    transform_->SetRotation(worldRot);
    Vec3 parentScale = newParent ? newParent->transform_->lossyScale() : Vec3::One();
    // Scale is divided axis by axis: world 6 under a parent scale of 2 gives local 3. A parent
    // axis of 0 keeps the world value instead of dividing.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_->SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                               safeDiv(worldScale.z, parentScale.z)});
  }
  // Comes last, so hooks run with the object in its final place and pose.
  RefreshActiveInHierarchy();
}

// Tries the candidate itself, then an object's transform, then its living components in order; the
// first match wins. A component is retried through its object, and that second call takes the
// object branch, so the recursion ends there.
Object* CoerceReference(Object* candidate, bool (*isTarget)(Object*)) {
  if (!candidate || isTarget(candidate)) return candidate;
  if (auto* object = dynamic_cast<SceneObject*>(candidate)) {
    if (isTarget(object->transform())) return object->transform();
    for (const auto& c : object->components())
      if (!c->IsDestroyed() && isTarget(c.get())) return c.get();
    return nullptr;
  }
  // A component given where its object (or a sibling component) is wanted.
  if (auto* component = dynamic_cast<Component*>(candidate))
    if (component->sceneObject() && component->sceneObject() != candidate)
      return CoerceReference(component->sceneObject(), isTarget);
  return nullptr;
}

}  // namespace engine
