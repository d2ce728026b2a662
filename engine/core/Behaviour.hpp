#pragma once
// A component with lifecycle hooks, called by the world in the frame order:
// Awake (created while active, or on first activation), OnEnable/OnDisable,
// Start (once, before the first Update), Update, LateUpdate, OnDestroy (only if
// Awake ran), application pause/quit, and trigger contacts.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

class Collider;
class Collider2D;

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component)
 public:
  // The class whose empty frame hooks mean "not declared" (see FrameHooksOf).
  using HookRoot = Behaviour;
  Behaviour() { isBehaviour_ = true; }
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return onEnableCalled_; }

  // Runs the routine at once up to its first wait; the world resumes it later.
  // Routines end when this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Hooks. Each says what exists when it runs.
  // Awake: every field is loaded and references inside the same file or clone resolve.
  virtual void Awake() {}
  // OnEnable: after Awake, each time the behaviour becomes enabled and active.
  virtual void OnEnable() {}
  // Start: once, in the first frame step after the first OnEnable.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  // OnDestroy: the object is still intact; references to it go empty after this frame.
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

 private:
  friend class SceneObject;
  friend class World;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool onEnableCalled_ = false;
  int32_t worldIndex_ = -1;  // slot in the world's behaviour list, -1 when not registered
  int32_t updateIndex_ = -1;  // slots in the lists of behaviours with those hooks
  int32_t lateUpdateIndex_ = -1;
  uint32_t routineHead_ = UINT32_MAX;  // first of its running routines in the scheduler, if any
};

// The component as a behaviour, or null: what dynamic_cast answers, from the flag alone.
inline Behaviour* AsBehaviour(Component* component) {
  return component->isBehaviour() ? static_cast<Behaviour*>(component) : nullptr;
}
inline const Behaviour* AsBehaviour(const Component* component) {
  return component->isBehaviour() ? static_cast<const Behaviour*>(component) : nullptr;
}

}  // namespace engine
