/*
 * Keeps idle clones of one template component in a queue and lends them out. The constructor fills
 * the queue through MakeClone, TakeElement draws from its front, and ReturnElement appends to its
 * back. Elements that are out are not recorded here, so they come back only when the borrower
 * returns them. The template must stay alive for as long as new clones are wanted: once it is gone
 * MakeClone gives null, and even a dynamic pool runs dry when its queue is empty.
 */
#include "src/kit/motion/Pool.hpp"

#include "engine/content/Instantiate.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace PLGameplay {

namespace {

// The clone's counterpart of a component of the original: the same place in the component list.
engine::Component* Counterpart(const engine::Component& original, const engine::SceneObject& clone) {
  // Matching goes by index, so the component at index 2 of the original yields index 2 of the
  // clone; the transform is compared separately first. A clone with a shorter list gives null.
  const engine::SceneObject& source = *original.sceneObject();
  if (&original == source.transform()) return clone.transform();
  const auto& components = source.components();
  for (std::size_t i = 0; i < components.size() && i < clone.components().size(); ++i)
    if (components[i].get() == &original) return clone.components()[i].get();
  return nullptr;
}

}  // namespace

Pool::Pool(bool dynamicSize, engine::Component* templateComponent, int32_t initialSize,
           engine::Transform* defaultParent)
    : m_template(templateComponent), m_dynamicSize(dynamicSize), m_defaultParent(defaultParent) {
  for (int32_t i = 0; i < initialSize; ++i) {
    engine::Component* clone = MakeClone();
    // One failed clone ends the filling, so the pool may start with fewer idle elements than asked
    // for.
    if (!clone) break;
    clone->sceneObject()->SetActive(false);
    m_elements.emplace_back(clone);
  }
}

engine::Component* Pool::MakeClone() {
  engine::Component* original = m_template.get();
  if (!original) return nullptr;
  engine::Transform* parent = m_defaultParent.get();
  engine::SceneObject* cloneObject =
      engine::Instantiate(original->sceneObject(), parent ? parent->sceneObject() : nullptr, false);
  if (!cloneObject) return nullptr;
  cloneObject->SetName(original->sceneObject()->name());
  return Counterpart(*original, *cloneObject);
}

engine::Component* Pool::NextIdle() {
  while (!m_elements.empty()) {
    engine::Component* element = m_elements.front().get();
    // Popped before the null check, so a dead entry leaves the queue for good. Until then
    // IdleCount still includes it.
    m_elements.pop_front();
    // An idle element can still be destroyed from outside (its parent went away); skip it.
    if (element) return element;
  }
  return nullptr;
}

engine::Component* Pool::TakeElement(engine::Transform* newParent, bool worldPositionStays) {
  engine::Component* element = NextIdle();
  if (!element && m_dynamicSize) element = MakeClone();
  if (!element) return nullptr;
  engine::Transform* parent = newParent ? newParent : m_defaultParent.get();
  // Reparented before activation, so the element is already in its new place when it becomes
  // active.
  element->transform()->SetParent(parent, worldPositionStays);
  element->sceneObject()->SetActive(true);
  return element;
}

void Pool::ReturnElement(engine::Component* component) {
  if (!component) return;
  component->transform()->SetParent(m_defaultParent.get(), true);
  // A second return of the same element would queue it twice and lend it to two borrowers at once.
  m_elements.emplace_back(component);
  component->sceneObject()->SetActive(false);
}

void Pool::Clear() {
  engine::World* world = engine::World::Current();
  for (const engine::Ref<engine::Component>& element : m_elements)
    if (engine::Component* c = element.get(); c && world) world->Destroy(c->sceneObject());
  m_elements.clear();
}

}  // namespace PLGameplay
