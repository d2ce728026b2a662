#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ExecuteEvents.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

ENGINE_REGISTER(EventSystem, "UI.EventSystem")

namespace {

bool IsHit(const SceneObject& node, Vec2 p, Graphic** out) {
  auto* g = node.GetComponent<Graphic>();
  if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) return false;
  RectTransform* rt = g->rectTransform();
  if (!rt || !rt->ContainsScreenPoint(p)) return false;
  *out = g;
  return true;
}

bool SubtreeHidden(const SceneObject& node) {
  if (!node.activeInHierarchy()) return true;
  auto* canvas = node.GetComponent<Canvas>();
  return canvas && !canvas->enabled();
}

// Reverse draw order: last child first (recursively), then the node itself.
Graphic* TopmostHit(const SceneObject& node, Vec2 p) {
  if (SubtreeHidden(node)) return nullptr;
  for (std::size_t i = node.childCount(); i-- > 0;)
    if (Graphic* g = TopmostHit(*node.child(i), p)) return g;
  Graphic* g = nullptr;
  return IsHit(node, p, &g) ? g : nullptr;
}

void AllHits(const SceneObject& node, Vec2 p, std::vector<Graphic*>& out) {
  if (SubtreeHidden(node)) return;
  for (std::size_t i = node.childCount(); i-- > 0;) AllHits(*node.child(i), p, out);
  Graphic* g = nullptr;
  if (IsHit(node, p, &g)) out.push_back(g);
}

UISystem* SystemOf(const Component& c) {
  SceneObject* object = c.sceneObject();
  World* world = object ? object->world() : nullptr;
  return world ? world->FindSystem<UISystem>() : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  World* world = World::Current();
  UISystem* ui = world ? world->FindSystem<UISystem>() : nullptr;
  return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { sceneObject()->world()->GetSystem<UISystem>().AddEventSystem(this); }

void EventSystem::OnDisable() {
  if (UISystem* ui = SystemOf(*this)) ui->RemoveEventSystem(this);
  // Presses in progress are forgotten: their releases go nowhere.
  pointers_.clear();
}

// ---- selection -------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (selecting_) {
    Log::Warning(sceneObject() ? sceneObject()->Path() : "EventSystem",
                 "selection change asked for while the selection is changing; ignored");
    return;
  }
  SceneObject* old = selected_.get();
  if (old == object) return;
  selecting_ = true;
  if (old) ui_events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = object;
  if (object) ui_events::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

// ---- raycasts ----------------------------------------------------------------------

Graphic* EventSystem::Raycast(Vec2 screenPosition) const {
  UISystem* ui = SystemOf(*this);
  if (!ui) return nullptr;
  for (Canvas* canvas : ui->RootCanvasesFrontToBack())
    if (Graphic* g = TopmostHit(*canvas->sceneObject(), screenPosition)) return g;
  return nullptr;
}

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<Graphic*>& out) const {
  UISystem* ui = SystemOf(*this);
  if (!ui) return;
  for (Canvas* canvas : ui->RootCanvasesFrontToBack()) AllHits(*canvas->sceneObject(), screenPosition, out);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  World* world = sceneObject() ? sceneObject()->world() : nullptr;
  InputSystem* input = world ? world->FindSystem<InputSystem>() : nullptr;
  if (!input) return false;
  Vec2 position;
  if (pointerId == 0)
    position = input->state().primaryPosition();
  else if (!input->state().PointerPosition(pointerId, &position))
    return false;
  return Raycast(position) != nullptr;
}

// ---- pointer events ------------------------------------------------------------------

EventSystem::PointerState* EventSystem::FindPointer(int32_t id) {
  for (PointerState& s : pointers_)
    if (s.id == id) return &s;
  return nullptr;
}

PointerEventData EventSystem::MakeData(const PointerEvent& event) const {
  PointerEventData data;
  data.eventSystem = const_cast<EventSystem*>(this);
  data.pointerId = event.pointerId;
  data.position = event.position;
  data.pressPosition = event.position;
  data.hitGraphic = Raycast(event.position);
  data.hitObject = data.hitGraphic ? data.hitGraphic->sceneObject() : nullptr;
  return data;
}

void EventSystem::ProcessPointerEvent(const PointerEvent& event) {
  switch (event.type) {
    case PointerEvent::Type::Press:
      OnPress(event);
      break;
    case PointerEvent::Type::Move:
      OnMove(event);
      break;
    case PointerEvent::Type::Release:
      OnRelease(event);
      break;
  }
}

void EventSystem::OnPress(const PointerEvent& event) {
  PointerEventData data = MakeData(event);
  // A press that does not land on the selected control ends the selection.
  if (ui_events::FindHandler<ISelectHandler>(data.hitObject) != selected_.get()) SetSelectedGameObject(nullptr);

  data.eligibleForClick = true;
  data.rawPointerPress = data.hitObject;
  data.pointerPress = ui_events::FindHandler<IPointerDownHandler>(data.hitObject);
  SceneObject* press = data.pointerPress;
  if (press)
    ui_events::Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  else
    press = ui_events::FindHandler<IPointerClickHandler>(data.hitObject);

  PointerState* state = FindPointer(event.pointerId);
  if (!state) {
    pointers_.push_back({});
    state = &pointers_.back();
    state->id = event.pointerId;
  }
  state->press = press;
  state->rawPress = data.hitObject;
  state->pressPosition = event.position;
  state->eligibleForClick = true;
}

void EventSystem::OnMove(const PointerEvent&) {
  // Dragging is not delivered; moving keeps the press and its chance to click.
}

void EventSystem::OnRelease(const PointerEvent& event) {
  PointerState* state = FindPointer(event.pointerId);
  if (!state) return;
  PointerEventData data = MakeData(event);
  data.pressPosition = state->pressPosition;
  data.pointerPress = state->press.get();
  data.rawPointerPress = state->rawPress.get();
  data.eligibleForClick = state->eligibleForClick;
  pointers_.erase(pointers_.begin() + (state - pointers_.data()));

  SceneObject* press = data.pointerPress;
  if (!press) return;
  ui_events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Looked up after the up handlers, which may have switched things off.
  if (data.eligibleForClick && ui_events::FindHandler<IPointerClickHandler>(data.hitObject) == press)
    ui_events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace engine
