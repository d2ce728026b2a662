#pragma once
// The UI's part of the frame: knows the enabled canvases and event systems of a
// world, hands the frame's pointer events to the event system in the input stage
// (right after the input system has read them), and brings the stored positions of
// every rect up to date before drawing.
#include <vector>

#include "engine/core/World.hpp"

namespace engine {

class Canvas;
class EventSystem;
class InputSystem;

class UISystem final : public WorldSystem {
 public:
  explicit UISystem(World& world);

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void AddEventSystem(EventSystem* eventSystem);
  void RemoveEventSystem(EventSystem* eventSystem);
  // The first enabled event system, or null.
  EventSystem* currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

  // Enabled root canvases, the one drawn on top first.
  const std::vector<Canvas*>& RootCanvasesFrontToBack();
  // Every rect under an enabled root canvas gets its local position brought up to
  // date; a rect is placed again only when something it is placed from has changed.
  void SyncLayout();
  // The same, placing every rect again whatever has changed: what SyncLayout must
  // always agree with, bit for bit.
  void SyncLayoutFully();

 private:
  void ProcessInput();
  // True when `a` comes after `b` in hierarchy order (scenes, then depth-first).
  bool DrawnAfter(const Canvas* a, const Canvas* b);
  void HierarchyPath(const Canvas* canvas, std::vector<int>& out) const;

  World& world_;
  InputSystem& input_;
  std::vector<Canvas*> canvases_;
  std::vector<EventSystem*> eventSystems_;
  std::vector<Canvas*> frontToBack_;
  std::vector<int> pathA_, pathB_;
};

}  // namespace engine
