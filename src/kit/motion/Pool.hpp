#pragma once
// A pool of clones of one template: idle clones wait deactivated under a parking parent
// and are handed out oldest first. A dynamic pool clones a new element when none is idle.
#include <cstdint>
#include <deque>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace PLGameplay {

class Pool {
 public:
  // Makes `initialSize` idle clones up front, each named after the template.
  Pool(bool dynamicSize, engine::Component* templateComponent, int32_t initialSize, engine::Transform* defaultParent);

  // An idle element (or, for a dynamic pool, a fresh clone) moved under `newParent` (default: the
  // parking parent) and activated; null when a fixed pool has none left.
  template <class T>
  T* GetElement(engine::Transform* newParent = nullptr, bool worldPositionStays = true) {
    return dynamic_cast<T*>(TakeElement(newParent, worldPositionStays));
  }
  // Parks the element again, keeping its world placement. Each element is returned once.
  void ReturnElement(engine::Component* component);
  // Destroys every idle element; elements handed out are left alone.
  void Clear();

  std::size_t IdleCount() const { return m_elements.size(); }

 private:
  engine::Component* TakeElement(engine::Transform* newParent, bool worldPositionStays);
  engine::Component* NextIdle();
  engine::Component* MakeClone();

  std::deque<engine::Ref<engine::Component>> m_elements;
  engine::Ref<engine::Component> m_template;
  bool m_dynamicSize = false;
  engine::Ref<engine::Transform> m_defaultParent;
};

}  // namespace PLGameplay
