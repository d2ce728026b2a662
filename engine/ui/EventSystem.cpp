/*
 * Hit-tests the UI trees and routes presses and releases to handler components. A press is
 * raycast, may end the selection, is offered to pointer-down handlers and is then stored in
 * pointers_ under its pointer id. The release is raycast afresh, takes that entry out again and
 * delivers pointer-up and perhaps a click. Raycasts get the root canvases from the world's
 * UISystem and recurse through each tree, sharing screen matrices along the way down.
 */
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

// The screen matrix of each rect along a raycast's walk, worked out once and only
// when a hit test needs it: the product LocalToScreenMatrix forms, the parent rect's
// matrix times the local one (placing a rect, which working out its local matrix
// does, changes nothing another rect's matrix is made of).
struct ScreenMatrix {
  // It points into the calling frame of the recursion, so a ScreenMatrix must not be kept after
  // the walk.
  const ScreenMatrix* parent = nullptr;  // the parent node's, null at the walk's top
  const RectTransform* rect = nullptr;   // the node's, null when it is no rect
  mutable bool known = false;
  mutable Mat4 matrix{};

  // Needs a non-null rect, which IsHit checks first. The result is kept, so siblings that are
  // tested under one parent share its matrix instead of multiplying the chain again.
  const Mat4& Get() const {
    if (!known) {
      if (!rect->ScreenMatrixFromParent())
        matrix = rect->LocalMatrix();
      else if (parent && parent->rect)
        matrix = parent->Get() * rect->LocalMatrix();
      else
        matrix = rect->LocalToScreenMatrix();
      known = true;
    }
    return matrix;
  }
};

bool IsHit(const ScreenMatrix& here, Vec2 p, Graphic** out) {
  // A graphic on an object that has no rect covers nothing.
  if (!here.rect) return false;
  // The cheap flags come first, so the matrix is worked out only for an enabled raycast target.
  // Any other graphic lets the point through to what is drawn beneath it.
  Graphic* g = here.rect->OwnGraphic();
  if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) return false;
  if (!here.rect->ContainsScreenPoint(p, here.Get())) return false;
  *out = g;
  return true;
}

bool SubtreeHidden(const SceneObject& node, const RectTransform* rect) {
  if (!node.activeInHierarchy()) return true;
  // A rect is asked for its own canvas; only a node without a rect needs the component lookup.
  Canvas* canvas = rect ? rect->OwnCanvas() : node.GetComponent<Canvas>();
  return canvas && !canvas->enabled();
}

// Reverse draw order: last child first (recursively), then the node itself.
Graphic* TopmostHit(const SceneObject& node, Vec2 p, const ScreenMatrix* parent = nullptr) {
  const ScreenMatrix here{parent, node.transform()->AsRect()};
  if (SubtreeHidden(node, here.rect)) return nullptr;
  // The children are searched before this node's own rect is tested, so a child that sticks out of
  // its parent can still be hit there.
  for (std::size_t i = node.childCount(); i-- > 0;)
    if (Graphic* g = TopmostHit(*node.child(i), p, &here)) return g;
  Graphic* g = nullptr;
  return IsHit(here, p, &g) ? g : nullptr;
}

void AllHits(const SceneObject& node, Vec2 p, std::vector<Graphic*>& out, const ScreenMatrix* parent = nullptr) {
  const ScreenMatrix here{parent, node.transform()->AsRect()};
  if (SubtreeHidden(node, here.rect)) return;
  for (std::size_t i = node.childCount(); i-- > 0;) AllHits(*node.child(i), p, out, &here);
  Graphic* g = nullptr;
  if (IsHit(here, p, &g)) out.push_back(g);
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
  // This comes before the equality test, so inside a handler even a request for the current object
  // is refused with the warning.
  if (selecting_) {
    Log::Warning(sceneObject() ? sceneObject()->Path() : "EventSystem",
                 "selection change asked for while the selection is changing; ignored");
    return;
  }
  SceneObject* old = selected_.get();
  if (old == object) return;
  // The flag covers both handler calls. The assignment sits between them, so deselect handlers
  // still see the old object as selected and select handlers already see the new one.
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

// Hits are appended; what the caller already has in the list stays there.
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
  // The returned pointer goes into the vector, so it is good only until an entry is added or
  // removed.
  for (PointerState& s : pointers_)
    if (s.id == id) return &s;
  return nullptr;
}

PointerEventData EventSystem::MakeData(const PointerEvent& event) const {
  PointerEventData data;
  data.eventSystem = const_cast<EventSystem*>(this);
  data.pointerId = event.pointerId;
  data.position = event.position;
  // Right for a press; OnRelease replaces it with the stored position.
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
  // The hit is fixed before any handler runs, so a handler that moves or hides things does not
  // change which object counts as hit.
  PointerEventData data = MakeData(event);
  // A press that does not land on the selected control ends the selection.
  if (ui_events::FindHandler<ISelectHandler>(data.hitObject) != selected_.get()) SetSelectedGameObject(nullptr);

  data.eligibleForClick = true;
  data.rawPointerPress = data.hitObject;
  data.pointerPress = ui_events::FindHandler<IPointerDownHandler>(data.hitObject);
  // An object that handles only clicks takes the press without a pointer-down call. It is stored
  // in the pointer's state, while data.pointerPress stays null.
  SceneObject* press = data.pointerPress;
  if (press)
    ui_events::Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  else
    press = ui_events::FindHandler<IPointerClickHandler>(data.hitObject);

  // Looked up only after the handlers have run, because one that disables this event system clears
  // pointers_. A second press with the same id and no release between them overwrites the first.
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
  // Without a stored press, for example after OnDisable cleared it, the release is dropped.
  PointerState* state = FindPointer(event.pointerId);
  if (!state) return;
  PointerEventData data = MakeData(event);
  data.pressPosition = state->pressPosition;
  data.pointerPress = state->press.get();
  data.rawPointerPress = state->rawPress.get();
  data.eligibleForClick = state->eligibleForClick;
  // The entry is copied into data and erased before any handler runs, so handlers may change
  // pointers_ freely; state must not be used after this.
  pointers_.erase(pointers_.begin() + (state - pointers_.data()));

  SceneObject* press = data.pointerPress;
  if (!press) return;
  // The click check climbs from the release's hit. Pressing a button's label and releasing over
  // its icon therefore still clicks the button, if neither handles clicks itself.
  ui_events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Looked up after the up handlers, which may have switched things off.
  if (data.eligibleForClick && ui_events::FindHandler<IPointerClickHandler>(data.hitObject) == press)
    ui_events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace engine
