#pragma once
// The world runs the frame loop over its loaded scenes:
//   1 time advances, 2 input, 3 physics contacts, 4 pending Starts then Updates,
//   5 routines, 6 animators, 7 LateUpdates, 8 render, 9 end of frame (deferred
//   destruction, scene loads, settings commit).
// One world is current at a time; game code reaches it through World::Current().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

enum class FrameStage { Input, Physics, Animation, Render, EndOfFrame, Count };

struct WorldClock {
  double time = 0;           // scaled game time
  double unscaledTime = 0;
  float deltaTime = 0;       // scaled
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
  int32_t targetFrameRate = -1;
};

// Engine services that step with the world (physics, animation, rendering...)
// derive from this and are created on demand by World::GetSystem<T>().
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }
  void MakeCurrent() { current_ = this; }

  // Scenes ------------------------------------------------------------------
  Scene& CreateScene(std::string name, std::string path = "");
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  // Objects marked to survive scene loads live here.
  Scene& PersistentScene();
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Destroys every object of the scene at once (with their hooks) and removes it.
  void UnloadScene(Scene& scene);
  void DontDestroyOnLoad(SceneObject* object);
  // Work run at the end of the current frame, after destruction (scene loads).
  void RunAtEndOfFrame(std::function<void()> work);

  // Objects -------------------------------------------------------------------
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deferred to the end of the frame, or after `delay` seconds of game time.
  void Destroy(Object* target, float delay = 0);
  void DestroyImmediate(Object* target);
  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const {
    for (const auto& scene : scenes_)
      for (const auto& root : scene->roots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& scene : scenes_)
      for (const auto& root : scene->roots()) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  SceneObject* FindObject(std::string_view name) const;

  // Frame ---------------------------------------------------------------------
  // Runs one frame with the given real time step (scaled by the time scale).
  void Step(float unscaledDeltaTime);
  const WorldClock& clock() const { return clock_; }
  void SetTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }
  void SetTargetFrameRate(int32_t fps) { clock_.targetFrameRate = fps; }
  RoutineScheduler& routines() { return routines_; }
  // Registers work for one of the engine stages of the frame; runs in add order.
  void AddStageWork(FrameStage stage, std::function<void()> work);

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  template <class S>
  S& GetSystem() {
    const std::size_t slot = SystemSlot<S>();
    if (WorldSystem* found = SystemAt(slot)) return static_cast<S&>(*found);
    // Made before it is filed: its constructor may ask for the systems it needs.
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    FileSystem(slot, std::move(system));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    return static_cast<S*>(SystemAt(SystemSlot<S>()));
  }

  std::size_t LiveObjectCount() const;
  std::size_t BehaviourCount() const { return liveBehaviours_; }

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class Scene;

  void RegisterBehaviour(Behaviour* b);
  void UnregisterBehaviour(Behaviour* b);
  void QueueStart(Behaviour* b);
  void RunPendingStarts();
  void RunUpdates();
  void RunLateUpdates();
  void EndFrame();
  void ProcessDelayedDestroys();
  void DestroyObjectNow(SceneObject* object);
  void DestroyComponentNow(Component* component);
  void RetireTree(SceneObject* object);
  void RunStage(FrameStage stage);
  void CompactBehaviours();

  static inline World* current_ = nullptr;

  WorldClock clock_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  RoutineScheduler routines_;

  std::vector<Behaviour*> behaviours_;  // creation order; null where removed
  // The same order, only those that declare Update / LateUpdate.
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  std::size_t liveBehaviours_ = 0;
  // Empty slots in behaviours_ (each removal leaves one there, and at most one in
  // each of the other two lists); the lists are closed up once there are enough.
  std::size_t behaviourHoles_ = 0;
  std::vector<ObjectHandle> pendingStarts_;

  std::vector<ObjectHandle> destroyQueue_;
  struct DelayedDestroy {
    ObjectHandle target;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  // Objects already retired (hooks run, handles empty) whose memory is freed at
  // the end of the frame, so code still on the stack can finish safely.
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<std::function<void()>> endOfFrameWork_;

  std::vector<std::function<void()>> stageWork_[static_cast<int>(FrameStage::Count)];
  // Systems are found by a number each system class draws once per process (asked
  // for every frame, a hashed type name cost more than the work of some of them).
  static std::size_t NextSystemSlot();
  template <class S>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  WorldSystem* SystemAt(std::size_t slot) const { return slot < systemsBySlot_.size() ? systemsBySlot_[slot] : nullptr; }
  void FileSystem(std::size_t slot, std::unique_ptr<WorldSystem> system);
  void DestroySystems();

  struct OwnedSystem {
    std::size_t slot;
    std::unique_ptr<WorldSystem> system;
  };
  // In the order they were made; torn down last made first.
  std::vector<OwnedSystem> systems_;
  std::vector<WorldSystem*> systemsBySlot_;
};

}  // namespace engine
