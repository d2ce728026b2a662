/*
 * Holds what drawable UI elements share: a colour, a tint and the raycast flag, with lookups of
 * the rect transform and canvas they belong to.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Graphic, "UI.Graphic")

Color Graphic::displayColor() const {
  // Multiplied per channel, alpha included: 0.5 tinted by 0.5 shows as 0.25, and color_ itself
  // stays unchanged.
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
  SceneObject* object = sceneObject();
  return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

Canvas* Graphic::canvas() const {
  SceneObject* object = sceneObject();
  return object ? object->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::Awake() {
  if (SceneObject* object = sceneObject()) RectTransform::Ensure(*object)->SyncWithParents();
}

void Graphic::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  // The tint is not reflected, only the colour beneath it.
  v.Field("color", color_);
  v.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
