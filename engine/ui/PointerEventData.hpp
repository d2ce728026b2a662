#pragma once
// What a pointer handler learns about the pointer. Object pointers are valid for
// the duration of the call only.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class EventSystem;
class Graphic;
class SceneObject;

struct PointerEventData {
  EventSystem* eventSystem = nullptr;
  // 0 is the primary pointer (mouse or first finger).
  int32_t pointerId = 0;
  // Screen pixels, origin bottom-left.
  Vec2 position;
  Vec2 pressPosition;
  // The topmost raycast-target graphic under the pointer now, and its object.
  Graphic* hitGraphic = nullptr;
  SceneObject* hitObject = nullptr;
  // The object that took the press (the first one up from the hit that handles
  // pointer-down, else the one that handles clicks), and the object actually hit.
  SceneObject* pointerPress = nullptr;
  SceneObject* rawPointerPress = nullptr;
  bool eligibleForClick = false;
  // Set by a handler that has dealt with the event.
  bool used = false;
  void Use() { used = true; }
};

}  // namespace engine
