#include "engine/ui/UISystem.hpp"

#include <algorithm>

#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {
bool SameRect(const Rect& a, const Rect& b) {
  return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y)) | (FloatBits(a.width) ^ FloatBits(b.width)) |
          (FloatBits(a.height) ^ FloatBits(b.height))) == 0;
}

// Each rect's rect is computed once and handed to its children. A subtree in which
// nothing has changed since the last visit is left whole when its top would keep its
// placement: every rect below would too (a plain object hands no rect down, whatever
// it was handed). It would when the parent rect is the one handed down at every visit
// since (`parentRectKept`: the parent kept its placement's rect, so each child left
// since then saw this rect last; nothing below a root canvas is driven by a canvas),
// or else when it checks so.
void SyncTree(const SceneObject& node, const Rect* parentRect, bool parentRectKept, bool evenIfPlaced) {
  const Transform* transform = node.transform();
  const RectTransform* rt = transform->AsRect();
  if (!evenIfPlaced && !transform->LayoutChangedSinceVisit() &&
      (!rt || parentRectKept || rt->PlacedAsBefore(parentRect)))
    return;
  const Rect* own = nullptr;
  bool ownKept = false;
  if (rt) {
    const Rect* kept = rt->KeptRect();
    const Rect before = kept ? *kept : Rect{};
    // Kept by the rect until it is placed again, which the walk does not do twice.
    own = &rt->SyncAndRectIn(parentRect, evenIfPlaced);
    ownKept = kept && rt->KeptRect() && SameRect(before, *own);
  }
  // After its own placement (which changes nothing below), before any change below.
  transform->LayoutVisited();
  for (const auto& child : node.children()) SyncTree(*child, own, ownKept, evenIfPlaced);
}
}  // namespace

UISystem::UISystem(World& world) : world_(world), input_(world.GetSystem<InputSystem>()) {
  // The input system was created first, so its stage work runs before ours.
  world.AddStageWork(FrameStage::Input, [this] { ProcessInput(); });
  world.AddStageWork(FrameStage::Render, [this] { SyncLayout(); });
}

void UISystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void UISystem::AddEventSystem(EventSystem* eventSystem) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), eventSystem) == eventSystems_.end())
    eventSystems_.push_back(eventSystem);
}

void UISystem::RemoveEventSystem(EventSystem* eventSystem) { std::erase(eventSystems_, eventSystem); }

void UISystem::HierarchyPath(const Canvas* canvas, std::vector<int>& out) const {
  out.clear();
  const SceneObject* object = canvas->sceneObject();
  for (const SceneObject* o = object; o; o = o->parent()) out.push_back(o->siblingIndex());
  int sceneIndex = 0;
  for (std::size_t i = 0; i < world_.scenes().size(); ++i)
    if (world_.scenes()[i].get() == object->scene()) sceneIndex = static_cast<int>(i);
  out.push_back(sceneIndex);
  std::reverse(out.begin(), out.end());
}

bool UISystem::DrawnAfter(const Canvas* a, const Canvas* b) {
  HierarchyPath(a, pathA_);
  HierarchyPath(b, pathB_);
  return std::lexicographical_compare(pathB_.begin(), pathB_.end(), pathA_.begin(), pathA_.end());
}

const std::vector<Canvas*>& UISystem::RootCanvasesFrontToBack() {
  frontToBack_.clear();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) frontToBack_.push_back(c);
  std::sort(frontToBack_.begin(), frontToBack_.end(), [this](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
    return DrawnAfter(a, b);
  });
  return frontToBack_;
}

void UISystem::SyncLayout() {
  // A root canvas drives its own rect, whatever is above it.
  for (Canvas* c : RootCanvasesFrontToBack()) SyncTree(*c->sceneObject(), nullptr, false, false);
}

void UISystem::SyncLayoutFully() {
  for (Canvas* c : RootCanvasesFrontToBack()) SyncTree(*c->sceneObject(), nullptr, false, true);
}

void UISystem::ProcessInput() {
  const std::vector<PointerEvent>& events = input_.frameEvents();
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Looked up per event: a handler may switch the event system off.
    EventSystem* es = currentEventSystem();
    if (!es) return;
    es->ProcessPointerEvent(events[i]);
  }
}

}  // namespace engine
