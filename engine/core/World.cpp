/*
 * Owns scenes, systems and the lists that drive behaviours, and advances them one frame per Step.
 * Creation puts objects under a parent or the active scene; behaviours register into lists the
 * frame passes walk by index. Destroy only queues a handle, and EndFrame later resolves it, runs
 * the hooks and moves the memory to a graveyard that is emptied at the end of that same call.
 * Because hooks can create or destroy things at nearly every step, lists hold handles or nullable
 * slots, and gaps are closed only after the passes are done.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.hpp"

namespace engine {

World::World() {
  current_ = this;
  activeScene_ = &CreateScene("Untitled");
}

World::~World() {
  // Hooks that run during teardown reach their world through Current(), so it must be this one
  // even if another was current.
  current_ = this;
  // Tear down with hooks, so listeners unsubscribe from static events.
  while (!scenes_.empty()) UnloadScene(*scenes_.back());
  // Runs while the systems still exist, since queued work and stage work may use them; it also
  // frees what the unloads put in the graveyards.
  EndFrame();
  routines_.Sweep();
  DestroySystems();
  if (current_ == this) current_ = nullptr;
}

// ---- systems -----------------------------------------------------------------

std::size_t World::NextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}

void World::FileSystem(std::size_t slot, std::unique_ptr<WorldSystem> system) {
  // Slot numbers are shared by all worlds in the process, so this table can have gaps: filing slot
  // 3 first grows it to four entries, with 0 to 2 null.
  if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
  systemsBySlot_[slot] = system.get();
  systems_.push_back({slot, std::move(system)});
}

void World::DestroySystems() {
  while (!systems_.empty()) {
    // Taken out of both lists before its destructor runs, so a lookup made from that destructor
    // finds null and not a half-destroyed system.
    std::unique_ptr<WorldSystem> last = std::move(systems_.back().system);
    systemsBySlot_[systems_.back().slot] = nullptr;
    systems_.pop_back();
    last.reset();
  }
}

// ---- scenes ------------------------------------------------------------------

Scene& World::CreateScene(std::string name, std::string path) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), std::move(path)));
  return *scenes_.back();
}

Scene& World::PersistentScene() {
  if (!persistentScene_) persistentScene_ = &CreateScene("DontDestroyOnLoad");
  return *persistentScene_;
}

void World::UnloadScene(Scene& scene) {
  scene.loaded_ = false;
  // Roots from last to first, each at once, as an unload destroys everything in it.
  while (!scene.roots_.empty()) {
    SceneObject* last = scene.roots_.back().get();
    DestroyObjectNow(last);
    // Already retired (destroyed by a hook) but still listed: take it out directly.
    if (!scene.roots_.empty() && scene.roots_.back().get() == last)
      graveyardObjects_.push_back(scene.DetachRoot(last));
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  if (persistentScene_ == &scene) persistentScene_ = nullptr;
  // Keeps the scene alive until this function returns, as it is still compared with activeScene_
  // below.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (activeScene_ == owned.get()) {
    activeScene_ = nullptr;
    // There is no break, so the newest remaining scene other than the persistent one becomes
    // active. With none left it stays null, and CreateObject makes a new scene when it next needs
    // one.
    for (auto& s : scenes_)
      if (s.get() != persistentScene_) activeScene_ = s.get();
  }
  // The scene's roots are gone; graveyard entries no longer point into it.
}

void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object || object->world_ != this) return;
  // Only whole trees move: the root of the given object.
  SceneObject* root = object;
  while (root->parent_) root = root->parent_;
  // This may append to scenes_, but scenes are held by pointer, so root->scene_ stays valid if the
  // vector reallocates.
  Scene& target = PersistentScene();
  if (root->scene_ == &target) return;
  std::unique_ptr<SceneObject> owned = root->scene_->DetachRoot(root);
  if (!owned) return;
  target.roots_.push_back(std::move(owned));
  root->SetWorldRecursive(this, &target);
}

void World::RunAtEndOfFrame(std::function<void()> work) { endOfFrameWork_.push_back(std::move(work)); }

// ---- objects -----------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  if (parent) return parent->AttachChild(std::move(object));
  if (!activeScene_) activeScene_ = &CreateScene("Untitled");
  return activeScene_->AttachRoot(std::move(object));
}

SceneObject* World::FindObject(std::string_view name) const {
  for (const auto& scene : scenes_)
    for (const auto& root : scene->roots()) {
      // Only active roots are compared; children are not searched, and the first match in scene
      // order wins.
      if (root->activeInHierarchy() && root->name() == name) return root.get();
    }
  return nullptr;
}

void World::Destroy(Object* target, float delay) {
  if (!target || !target->IsAlive()) return;
  auto* object = dynamic_cast<SceneObject*>(target);
  auto* component = dynamic_cast<Component*>(target);
  if ((object && object->world_ != this) || (component && component->sceneObject() &&
                                             component->sceneObject()->world_ != this)) {
    Log::Error("World", "Destroy called on a template or an object of another world; ignored");
    return;
  }
  if (delay > 0) {
    // The due time is in scaled game time: at time 10 a delay of 2.5 gives 12.5. destroyQueued_
    // stays clear, so a plain Destroy can still come first, and the handle then resolves to null
    // when the delay ends.
    delayedDestroys_.push_back({target->Handle(), clock_.time + static_cast<double>(delay)});
    return;
  }
  if (object) {
    // The flag keeps a target from entering the queue twice.
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
  } else if (component) {
    if (component->destroyQueued_) return;
    component->destroyQueued_ = true;
  }
  destroyQueue_.push_back(target->Handle());
}

void World::DestroyImmediate(Object* target) {
  if (!target || !target->IsAlive()) return;
  if (auto* object = dynamic_cast<SceneObject*>(target))
    DestroyObjectNow(object);
  else if (auto* component = dynamic_cast<Component*>(target))
    DestroyComponentNow(component);
}

void World::RetireTree(SceneObject* object) {
  // Hooks first, parent before children; then every handle goes empty.
  for (auto& c : object->components_)
    if (auto* b = AsBehaviour(c.get()); b && b->awoken_ && !b->IsDestroyed()) b->OnDestroy();
  // The recursion sits between the two loops, so children are fully retired while this object's
  // own handles still resolve.
  for (auto& child : object->children_) RetireTree(child.get());
  for (auto& c : object->components_) {
    if (auto* b = AsBehaviour(c.get())) {
      routines_.StopAll(b);
      UnregisterBehaviour(b);
    }
    c->destroyed_ = true;
    ObjectRegistry::Invalidate(c.get());
  }
  ++object->componentsVersion_;
  object->destroyed_ = true;
  ObjectRegistry::Invalidate(object->transform_.get());
  ObjectRegistry::Invalidate(object);
}

void World::DestroyObjectNow(SceneObject* object) {
  if (object->destroyed_) return;
  // Deactivation comes before RetireTree, so disable hooks run ahead of OnDestroy and while
  // handles still resolve.
  if (object->activeInHierarchy_) object->Deactivate();
  if (object->destroyed_) return;  // a disable hook destroyed it already
  RetireTree(object);
  // Detaching waits until the hooks have run, so they still see the object in its parent or scene.
  // Ownership then passes to the graveyard, which keeps the memory valid for callers further up
  // the stack.
  std::unique_ptr<SceneObject> owned;
  if (object->parent_)
    owned = object->parent_->DetachChild(object);
  else if (object->scene_)
    owned = object->scene_->DetachRoot(object);
  if (owned) graveyardObjects_.push_back(std::move(owned));
}

void World::DestroyComponentNow(Component* component) {
  if (component->destroyed_) return;
  SceneObject* owner = component->sceneObject();
  // The transform is held in its own member and not in components_, and it is retired together
  // with its object.
  if (owner && component == owner->transform()) {
    Log::Error(owner->Path(), "a transform cannot be destroyed; destroy the object instead");
    return;
  }
  if (auto* b = AsBehaviour(component)) {
    routines_.StopAll(b);
    if (b->onEnableCalled_) {
      // Cleared before the hook, so if OnDisable destroys this component again, the nested call
      // does not repeat OnDisable. The destroyed_ test below likewise prevents a second OnDestroy.
      b->onEnableCalled_ = false;
      b->OnDisable();
    }
    if (b->awoken_ && !b->destroyed_) b->OnDestroy();
    UnregisterBehaviour(b);
  }
  component->destroyed_ = true;
  ObjectRegistry::Invalidate(component);
  if (!owner) return;
  ++owner->componentsVersion_;
  owner->transform()->NoteLayoutChangeBelow();
  auto& list = owner->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == component) {
      graveyardComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

// ---- behaviours ----------------------------------------------------------------

namespace {
// The frame hooks of this object's class. A class without its own type
// registration shares its base's type, so nothing is known of its hooks.
uint8_t FrameHooksOfObject(const Behaviour& b) {
  const TypeInfo& type = b.GetType();
  // Without a recorded C++ type, or with one that differs from the object's real class, both hooks
  // are assumed: an idle call is harmless, a missed Update is not.
  return type.cppType() && *type.cppType() == typeid(b) ? type.frameHooks() : uint8_t{kAllFrameHooks};
}

void AddTo(std::vector<Behaviour*>& list, int32_t& index, Behaviour* b) {
  // Remembering the position lets RemoveFrom clear the slot without a search.
  index = static_cast<int32_t>(list.size());
  list.push_back(b);
}

void RemoveFrom(std::vector<Behaviour*>& list, int32_t& index) {
  if (index < 0) return;
  // The slot is emptied, not erased, so a pass walking the list by index neither skips nor repeats
  // an entry.
  list[static_cast<std::size_t>(index)] = nullptr;
  index = -1;
}

// Closes the gaps, keeping the order and each behaviour's slot number in step.
void Compact(std::vector<Behaviour*>& list, int32_t Behaviour::*index) {
  // Writes never overtake reads, so this works in place: [A, null, C] becomes [A, C], and C's
  // index changes from 2 to 1.
  std::size_t out = 0;
  for (Behaviour* b : list) {
    if (!b) continue;
    b->*index = static_cast<int32_t>(out);
    list[out++] = b;
  }
  list.resize(out);
}
}  // namespace

void World::RegisterBehaviour(Behaviour* b) {
  // A negative index means not registered, which makes a repeated call harmless.
  if (b->worldIndex_ >= 0) return;
  AddTo(behaviours_, b->worldIndex_, b);
  const uint8_t hooks = FrameHooksOfObject(*b);
  if (hooks & kUpdateHook) AddTo(updaters_, b->updateIndex_, b);
  if (hooks & kLateUpdateHook) AddTo(lateUpdaters_, b->lateUpdateIndex_, b);
  ++liveBehaviours_;
}

void World::UnregisterBehaviour(Behaviour* b) {
  if (b->worldIndex_ < 0) return;
  RemoveFrom(behaviours_, b->worldIndex_);
  // A behaviour without this hook still has a negative index here, and RemoveFrom ignores it.
  RemoveFrom(updaters_, b->updateIndex_);
  RemoveFrom(lateUpdaters_, b->lateUpdateIndex_);
  --liveBehaviours_;
  ++behaviourHoles_;
}

void World::CompactBehaviours() {
  // The frame loops skip empty slots, so closing the gaps can wait until a quarter of
  // the list is empty instead of walking every list after each destroyed object.
  if (behaviourHoles_ == 0 || behaviourHoles_ * 4 < behaviours_.size()) return;
  // With 40 slots, 9 holes return above (36 < 40) and 10 get here. Call this only outside the
  // frame passes, because it moves entries to lower indices.
  behaviourHoles_ = 0;
  Compact(behaviours_, &Behaviour::worldIndex_);
  Compact(updaters_, &Behaviour::updateIndex_);
  Compact(lateUpdaters_, &Behaviour::lateUpdateIndex_);
}

void World::QueueStart(Behaviour* b) {
  b->startQueued_ = true;
  // Stored as a handle, so a behaviour destroyed before its Start resolves to null and is skipped.
  pendingStarts_.push_back(b->Handle());
}

void World::RunPendingStarts() {
  // Starts queued by other Starts run in the same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(pendingStarts_[i]));
    if (!b) continue;
    b->startQueued_ = false;
    // A behaviour disabled before its turn is dropped, but startQueued_ is already clear, so it
    // can be queued again later.
    if (b->started_ || !b->onEnableCalled_) continue;
    b->started_ = true;
    b->Start();
  }
  pendingStarts_.clear();
}

void World::RunUpdates() {
  // Behaviours added during the pass wait for the next frame.
  const std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The slot is read at its turn, as an earlier Update may have removed this behaviour and left
    // null.
    Behaviour* b = updaters_[i];
    if (b && b->onEnableCalled_ && b->started_) b->Update();
  }
}

void World::RunLateUpdates() {
  const std::size_t count = lateUpdaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = lateUpdaters_[i];
    // A behaviour enabled after this frame's RunPendingStarts is not started yet, so it gets no
    // LateUpdate until a later frame.
    if (b && b->onEnableCalled_ && b->started_) b->LateUpdate();
  }
}

void World::SendApplicationPause(bool paused) {
  MakeCurrent();
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // Tests the object's active state and not onEnableCalled_, so a disabled behaviour on an
    // active object is still told.
    if (b && b->awoken_ && b->sceneObject()->activeInHierarchy()) b->OnApplicationPause(paused);
  }
}

void World::SendApplicationQuit() {
  MakeCurrent();
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_ && b->sceneObject()->activeInHierarchy()) b->OnApplicationQuit();
  }
}

// ---- frame -----------------------------------------------------------------------

void World::AddStageWork(FrameStage stage, std::function<void()> work) {
  stageWork_[static_cast<int>(stage)].push_back(std::move(work));
}

void World::RunStage(FrameStage stage) {
  auto& list = stageWork_[static_cast<int>(stage)];
  for (std::size_t i = 0; i < list.size(); ++i) list[i]();
}

void World::Step(float unscaledDeltaTime) {
  MakeCurrent();
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  clock_.unscaledDeltaTime = unscaledDeltaTime;
  // A step of 0.02 at scale 0.5 moves time by 0.01 and unscaledTime by 0.02. At scale 0 frames
  // still run, but delayed destroys do not come due.
  clock_.deltaTime = unscaledDeltaTime * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += unscaledDeltaTime;
  ++clock_.frameCount;

  RunStage(FrameStage::Input);
  RunStage(FrameStage::Physics);
  RunPendingStarts();
  RunUpdates();
  routines_.ResumeReady(clock_.time, clock_.unscaledTime, clock_.frameCount);
  RunStage(FrameStage::Animation);
  RunLateUpdates();
  RunStage(FrameStage::Render);
  // Comes after Render, so an object passed to Destroy during Update is still present for the rest
  // of the frame.
  EndFrame();
}

void World::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
    DelayedDestroy d = delayedDestroys_[i];
    // The tolerance absorbs rounding in the summed clock: a target due at 12.5 is taken at
    // 12.4999995 and does not wait another frame.
    if (clock_.time + 1e-6 >= d.at) {
      // Without a delay Destroy only adds to destroyQueue_, so no hook runs here and
      // delayedDestroys_ cannot grow during the loop.
      if (Object* o = ObjectRegistry::Resolve(d.target)) Destroy(o);
    } else {
      delayedDestroys_[out++] = d;
    }
  }
  delayedDestroys_.resize(out);
}

void World::EndFrame() {
  // Goes first, so targets that are due now join the queue handled just below.
  ProcessDelayedDestroys();
  // Destruction may queue more destruction (OnDestroy hooks); finish it all this frame.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = ObjectRegistry::Resolve(destroyQueue_[i]);
    // Null when something earlier already destroyed it, such as a queued child whose parent came
    // first.
    if (!o) continue;
    if (auto* object = dynamic_cast<SceneObject*>(o))
      DestroyObjectNow(object);
    else if (auto* component = dynamic_cast<Component*>(o))
      DestroyComponentNow(component);
  }
  destroyQueue_.clear();
  routines_.Sweep();
  if (!endOfFrameWork_.empty()) {
    // Moved out before running, so work queued by this work waits for the next EndFrame.
    auto work = std::move(endOfFrameWork_);
    endOfFrameWork_.clear();
    for (auto& w : work) w();
  }
  RunStage(FrameStage::EndOfFrame);
  // Cleared after the end-of-frame work, because unloading a scene there retires more objects into
  // the graveyards.
  graveyardObjects_.clear();
  graveyardComponents_.clear();
  CompactBehaviours();
}

// Counts scene objects at every depth, inactive ones included. Retired objects are already
// detached from their scene, so those in the graveyard are left out.
std::size_t World::LiveObjectCount() const {
  std::size_t n = 0;
  std::function<void(const SceneObject&)> count = [&](const SceneObject& o) {
    ++n;
    for (const auto& c : o.children()) count(*c);
  };
  for (const auto& s : scenes_)
    for (const auto& r : s->roots()) count(*r);
  return n;
}

}  // namespace engine
