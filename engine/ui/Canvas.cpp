/*
 * Sizes and places a canvas so that it covers the screen, and keeps the world's UISystem told
 * which canvases are enabled. The scale comes from the scaler on the topmost canvas above this
 * one, found by walking the parents. DriveRect does not test for a root canvas itself, so its
 * caller has to pick one.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

ENGINE_REGISTER(Canvas, "UI.Canvas")

bool Canvas::isRootCanvas() const {
  SceneObject* object = sceneObject();
  if (!object) return true;
  for (SceneObject* p = object->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  SceneObject* object = sceneObject();
  // The walk goes on to the top instead of stopping at the first canvas, so the last one found,
  // the highest, wins.
  for (SceneObject* p = object ? object->parent() : nullptr; p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

CanvasScaler* Canvas::OwnScaler() const { return ownScaler_.LookUp(sceneObject()); }

float Canvas::scaleFactor() {
  CanvasScaler* scaler = rootCanvas()->OwnScaler();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ComputeScaleFactor(static_cast<float>(std::max(1, Screen::width())),
                                    static_cast<float>(std::max(1, Screen::height())));
}

RectTransform* Canvas::rectTransform() const {
  SceneObject* object = sceneObject();
  return object ? ComponentAs<RectTransform>(object->transform()) : nullptr;
}

void Canvas::DriveRect() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float scale = scaleFactor();
  Vec2 screen{static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
  rt->Keep(rt->anchorMin_, Vec2{0, 0});
  rt->Keep(rt->anchorMax_, Vec2{0, 0});
  rt->Keep(rt->pivot_, Vec2{0.5f, 0.5f});
  // On a 1000x800 screen at scale 2 the size is 500x400 units, centred at (500, 400); the local
  // scale of 2 then makes it span 0 to 1000 and 0 to 800.
  rt->Keep(rt->sizeDelta_, screen / scale);
  rt->Keep(rt->anchoredPosition_, screen * 0.5f);
  rt->Keep(rt->writtenReference_, Vec2{});
  // Skipped when the position already matches and placed_ is set.
  if (rt->localPosition().x != rt->anchoredPosition_.x || rt->localPosition().y != rt->anchoredPosition_.y ||
      !rt->placed_)
    rt->WritePosition(rt->anchoredPosition_);
  rt->SetLocalRotation(Quat::Identity());
  rt->SetLocalScale({scale, scale, scale});
}

void Canvas::Awake() {
  if (SceneObject* object = sceneObject()) RectTransform::Ensure(*object)->SyncWithParents();
}

void Canvas::OnEnable() { sceneObject()->world()->GetSystem<UISystem>().AddCanvas(this); }

void Canvas::OnDisable() {
  if (auto* ui = sceneObject()->world()->FindSystem<UISystem>()) ui->RemoveCanvas(this);
}

void Canvas::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("renderMode", renderMode_);
  v.Field("sortingOrder", sortingOrder_);
}

}  // namespace engine
