#pragma once
// The colliders of one kind (3D or 2D) registered with a physics system, in
// registration order, each with what the system keeps about it (`Extra`). Removal
// leaves an empty slot that the next step compacts, so colliders may come and go
// while a query or the contact dispatch is running.
#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

struct NoExtra {};

template <class C, class Extra = NoExtra>
class ColliderList {
 public:
  void Add(C& collider, uint64_t serial, const Extra& extra = {}) {
    if (collider.systemSlot_ >= 0) return;
    collider.systemSlot_ = static_cast<int32_t>(entries_.size());
    collider.contactSerial_ = serial;
    entries_.push_back(Ref<C>(&collider));
    extras_.push_back(extra);
  }

  // Whether `collider` is the one in its slot here.
  bool Holds(const C& collider) const {
    auto slot = static_cast<std::size_t>(collider.systemSlot_);
    return collider.systemSlot_ >= 0 && slot < entries_.size() && entries_[slot] == &collider;
  }

  // False when the collider was not registered here.
  bool Remove(C& collider) {
    auto slot = static_cast<std::size_t>(collider.systemSlot_);
    if (!Holds(collider)) return false;
    entries_[slot].Reset();
    extras_[slot] = Extra{};
    collider.systemSlot_ = -1;
    holes_ = true;
    return true;
  }

  // Closes the gaps left by removals (and by colliders that vanished without leaving);
  // true when places changed.
  bool Compact() {
    if (!holes_) return false;
    holes_ = false;
    std::size_t out = 0;
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
      C* collider = entries_[slot].get();
      if (!collider) continue;
      collider->systemSlot_ = static_cast<int32_t>(out);
      entries_[out] = entries_[slot];
      extras_[out++] = extras_[slot];
    }
    entries_.resize(out);
    extras_.resize(out);
    return true;
  }

  const std::vector<Ref<C>>& entries() const { return entries_; }
  // Parallel to entries(); an emptied slot holds Extra{} until the next Compact.
  std::vector<Extra>& extras() { return extras_; }

 private:
  std::vector<Ref<C>> entries_;
  std::vector<Extra> extras_;
  bool holes_ = false;
};

}  // namespace engine
