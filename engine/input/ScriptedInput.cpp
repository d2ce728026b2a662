/*
 * Stores scripted events with the moment each is due; when the input stage collects, the due ones
 * are emitted and the rest held back. The queueing calls return the object itself so that they can
 * be chained.
 */
#include "engine/input/ScriptedInput.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {

// The input system owns the new back end, so the returned reference is valid only until another
// one replaces it.
ScriptedInput& ScriptedInput::Install(World& world) {
  return world.GetSystem<InputSystem>().SetBackend(std::make_unique<ScriptedInput>());
}

ScriptedInput& ScriptedInput::Queue(PointerEvent::Type type, float x, float y, When when, int32_t pointerId) {
  scheduled_.push_back({when, {type, pointerId, {x, y}}});
  return *this;
}

ScriptedInput& ScriptedInput::Press(float x, float y, When when, int32_t pointerId) {
  return Queue(PointerEvent::Type::Press, x, y, when, pointerId);
}

ScriptedInput& ScriptedInput::Move(float x, float y, When when, int32_t pointerId) {
  return Queue(PointerEvent::Type::Move, x, y, when, pointerId);
}

ScriptedInput& ScriptedInput::Release(float x, float y, When when, int32_t pointerId) {
  return Queue(PointerEvent::Type::Release, x, y, when, pointerId);
}

ScriptedInput& ScriptedInput::Tap(float x, float y, When when, int32_t pointerId) {
  Press(x, y, when, pointerId);
  return Release(x, y, when, pointerId);
}

bool ScriptedInput::IsDue(const When& when, const WorldClock& clock) {
  switch (when.kind) {
    case When::Kind::NextFrame:
      return true;
    case When::Kind::Frame:
      // Less-or-equal lets an event queued late still arrive: one meant for frame 3 is due when
      // frame 7 starts.
      return when.frame <= clock.frameCount;
    case When::Kind::Time:
      // Frame times are sums of float steps; a microsecond of slack keeps "at 0.5 s"
      // from slipping to the frame after the one that ends at 0.5 s.
      return when.time <= clock.unscaledTime + 1e-6;
  }
  return true;
}

void ScriptedInput::Collect(const WorldClock& clock, std::vector<PointerEvent>& out) {
  // Events fed directly come ahead of the scheduled ones in the same frame.
  InputBackend::Collect(clock, out);
  // Compacts in place, which works because kept never passes i: with A, B and C queued and only B
  // due, A stays, C moves to index 1 and the resize leaves two, still in queue order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    if (IsDue(scheduled_[i].when, clock))
      out.push_back(scheduled_[i].event);
    else
      scheduled_[kept++] = scheduled_[i];
  }
  scheduled_.resize(kept);
}

}  // namespace engine
