/*
 * Runs the click event, passing the object's path, or "Button" without an object; inactive or
 * non-interactable buttons ignore clicks.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine {

ENGINE_REGISTER(Button, "UI.Button")

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke(sceneObject() ? sceneObject()->Path() : "Button");
}

void Button::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("onClick", onClick_);
}

}  // namespace engine
