/*
 * Switches a behaviour on and off and passes its routines to the scheduler of its owner's world.
 * The enabled flag is stored at once, but hooks run here only for an awoken, undestroyed behaviour
 * on an active object, and onEnableCalled_ makes OnEnable and OnDisable alternate.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER(Behaviour, "Behaviour")

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneObject* owner = sceneObject();
  if (!owner || !owner->activeInHierarchy() || !awoken_ || IsDestroyed()) return;
  if (enabled && !onEnableCalled_) {
    onEnableCalled_ = true;
    OnEnable();
    // OnEnable may itself have disabled or destroyed this behaviour, so the flags are read again
    // before Start is queued.
    if (!started_ && !startQueued_ && onEnableCalled_ && !IsDestroyed()) owner->world()->QueueStart(this);
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  SceneObject* owner = sceneObject();
  if (!owner || !owner->activeInHierarchy() || IsDestroyed()) {
    Log::Warning(owner ? owner->Path() : "Behaviour", "routine not started: the object is inactive");
    return {};
  }
  return owner->world()->routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (SceneObject* owner = sceneObject(); owner && owner->world()) owner->world()->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (SceneObject* owner = sceneObject(); owner && owner->world()) owner->world()->routines().StopAll(this);
}

}  // namespace engine
