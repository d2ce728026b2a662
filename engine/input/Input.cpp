/*
 * Answers game code's pointer queries by looking up the current world's input system on each call
 * and reading its state. Nothing is cached here, so the answers follow a change of the current
 * world, and a query made without any state falls back to false, zero or a default value.
 */
#include "engine/input/Input.hpp"

#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {

namespace {
const InputState* CurrentState() {
  World* world = World::Current();
  InputSystem* system = world ? world->FindSystem<InputSystem>() : nullptr;
  return system ? &system->state() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const InputState* s = CurrentState();
  return button == 0 && s && s->primaryDown();
}

bool Input::GetMouseButtonUp(int button) {
  const InputState* s = CurrentState();
  return button == 0 && s && s->primaryUp();
}

bool Input::GetMouseButton(int button) {
  const InputState* s = CurrentState();
  return button == 0 && s && s->primaryHeld();
}

Vec3 Input::mousePosition() {
  const InputState* s = CurrentState();
  if (!s) return {};
  Vec2 p = s->primaryPosition();
  return {p.x, p.y, 0};
}

int Input::touchCount() {
  const InputState* s = CurrentState();
  return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  const InputState* s = CurrentState();
  // The negative check has to come before the cast to size_t below, which would turn -1 into a
  // huge subscript.
  if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[static_cast<std::size_t>(index)];
}

}  // namespace engine
