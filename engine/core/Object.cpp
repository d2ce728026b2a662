/*
 * Gives each object a registry slot on construction and retires it on invalidation or destruction,
 * recycling slots under a new generation so that old handles stop resolving.
 */
#include "engine/core/Object.hpp"

namespace engine {

Object::Object() : handle_(ObjectRegistry::Add(this)) {}

Object::~Object() { ObjectRegistry::Remove(this); }

bool Object::IsAlive() const { return ObjectRegistry::Resolve(handle_) == this; }

// Never freed, like the slots.
std::vector<uint32_t>& ObjectRegistry::FreeList() {
  static auto* list = new std::vector<uint32_t>();
  return *list;
}

ObjectHandle ObjectRegistry::Add(Object* object) {
  auto& slots = Slots();
  uint32_t index;
  auto& freeList = FreeList();
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
    // push_back may move the storage, so the copies Resolve reads must be refreshed.
    slotData_ = slots.data();
    slotCount_ = slots.size();
  }
  slots[index].object = object;
  ++live_;
  return {index, slots[index].generation};
}

void ObjectRegistry::Invalidate(Object* object) {
  auto& slots = Slots();
  ObjectHandle h = object->handle_;
  // An object invalidated early comes here again from its destructor; the stale generation stops a
  // second release of the slot.
  if (h.generation == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  Slot& s = slots[h.index];
  s.object = nullptr;
  // Generation 0 means "no object", so skip it when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  FreeList().push_back(h.index);
  --live_;
  ++removals_;
}

void ObjectRegistry::Remove(Object* object) { Invalidate(object); }

}  // namespace engine
