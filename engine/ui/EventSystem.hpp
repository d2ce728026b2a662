#pragma once
// Turns the frame's pointer events into UI events. For each press it finds the
// topmost raycast-target graphic under the pointer, in reverse draw order (root
// canvases front to back, then within a canvas the last-drawn first: later
// siblings over earlier ones, children over their parent), and delivers:
//  - pointer-down to the first object at or above the hit that handles it; that
//    object (or, without one, the first that handles clicks) takes the press;
//  - pointer-up, on release, to the object that took the press, wherever the
//    pointer is then;
//  - a click when the release is over the same object that took the press.
// Every pointer id is tracked on its own, so two fingers can press two buttons.
//
// The event system also holds the selected object: a press on a selectable
// control selects it (when interactable), a press anywhere else clears the
// selection. Only the first enabled event system of a world is at work.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace engine {

class Graphic;

class EventSystem : public Behaviour {
  ENGINE_OBJECT(EventSystem, Behaviour)
 public:
  // The event system at work in the current world, or null.
  static EventSystem* current();

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselect handlers of the old object run, then select handlers of the new one.
  // A change asked for from inside one of those handlers is refused.
  void SetSelectedGameObject(SceneObject* object);

  // The topmost raycast-target graphic at a screen position, or null.
  Graphic* Raycast(Vec2 screenPosition) const;
  // Every raycast-target graphic at a screen position, topmost first.
  void RaycastAll(Vec2 screenPosition, std::vector<Graphic*>& out) const;
  // Whether a pointer (0: the primary one, also when only hovering) is over a UI graphic.
  bool IsPointerOverGameObject(int32_t pointerId = 0) const;

  // Delivers one pointer event; the UI system calls this in the input stage.
  void ProcessPointerEvent(const PointerEvent& event);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    int32_t id = 0;
    Ref<SceneObject> press;
    Ref<SceneObject> rawPress;
    Vec2 pressPosition;
    bool eligibleForClick = false;
  };
  PointerState* FindPointer(int32_t id);
  PointerEventData MakeData(const PointerEvent& event) const;
  void OnPress(const PointerEvent& event);
  void OnMove(const PointerEvent& event);
  void OnRelease(const PointerEvent& event);

  Ref<SceneObject> selected_;
  bool selecting_ = false;
  std::vector<PointerState> pointers_;
};

}  // namespace engine
