#include "engine/core/Object.hpp"

namespace engine {

Object::Object() : handle_(ObjectRegistry::Add(this)) {}

Object::~Object() { ObjectRegistry::Remove(this); }

bool Object::IsAlive() const { return ObjectRegistry::Resolve(handle_) == this; }

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays unused so index 0 never resolves by accident
  return slots;
}

ObjectHandle ObjectRegistry::Add(Object* object) {
  auto& slots = Slots();
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  ++live_;
  return {index, slots[index].generation};
}

void ObjectRegistry::Invalidate(Object* object) {
  auto& slots = Slots();
  ObjectHandle h = object->handle_;
  if (h.generation == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  Slot& s = slots[h.index];
  s.object = nullptr;
  // Generation 0 means "no object", so skip it when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(h.index);
  --live_;
}

void ObjectRegistry::Remove(Object* object) { Invalidate(object); }

}  // namespace engine
