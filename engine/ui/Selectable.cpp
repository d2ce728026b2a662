/*
 * Turns setter calls, pointer events and selection callbacks into three flags and a tint. Each
 * handler updates its flag and then calls ApplyTransition, which works out the state afresh from
 * the flags instead of storing it. Selection itself belongs to the event system: a press asks it
 * to select this object, and selected_ follows through OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER(Selectable, "UI.Selectable")

void ColorBlock::Reflect(ReflectVisitor& v) {
  v.Field("normalColor", normalColor);
  v.Field("pressedColor", pressedColor);
  v.Field("selectedColor", selectedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("colorMultiplier", colorMultiplier);
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    // A press in progress is dropped too, so turning the control back on does not show it as
    // pressed.
    pointerDown_ = false;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == sceneObject()) es->SetSelectedGameObject(nullptr);
  }
  ApplyTransition();
}

void Selectable::SetTransition(Transition t) {
  transition_ = t;
  ApplyTransition();
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  ApplyTransition();
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return sceneObject() ? sceneObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = g;
  ApplyTransition();
}

Selectable::State Selectable::currentState() const {
  // The order is the priority: a selected control that is held down shows Pressed, and a
  // non-interactable one shows Disabled whatever the other flags say.
  if (!interactable_) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (selected_) return State::Selected;
  return State::Normal;
}

void Selectable::ApplyTransition() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (transition_ != Transition::ColorTint) {
    // White replaces the tint left by the last state when the transition is switched away from
    // ColorTint.
    g->SetTint(Color::White());
    return;
  }
  Color c = colors_.normalColor;
  switch (currentState()) {
    case State::Normal:
      break;
    case State::Pressed:
      c = colors_.pressedColor;
      break;
    case State::Selected:
      c = colors_.selectedColor;
      break;
    case State::Disabled:
      c = colors_.disabledColor;
      break;
  }
  // Alpha is scaled too: the default disabled colour with multiplier 0.5 gives 0.39 grey at alpha
  // 0.25.
  float m = colors_.colorMultiplier;
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (!IsInteractable()) return;
  // Set before the selection changes, so that a transition run by OnSelect already sees Pressed.
  pointerDown_ = true;
  if (data.eventSystem) data.eventSystem->SetSelectedGameObject(sceneObject());
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  ApplyTransition();
}

void Selectable::OnSelect() {
  selected_ = true;
  ApplyTransition();
}

void Selectable::OnDeselect() {
  selected_ = false;
  ApplyTransition();
}

void Selectable::Awake() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->SyncWithParents();
}

void Selectable::OnEnable() {
  // Selection changes are not delivered while disabled; catch up now.
  EventSystem* es = EventSystem::current();
  selected_ = es && es->currentSelectedGameObject() == sceneObject();
  ApplyTransition();
}

void Selectable::OnDisable() {
  pointerDown_ = false;
  ApplyTransition();
}

void Selectable::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("interactable", interactable_);
  v.Field("transition", transition_);
  v.Field("colors", colors_);
  v.Field("targetGraphic", targetGraphic_);
  v.Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace engine
