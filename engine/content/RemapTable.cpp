/*
 * Open addressing with linear probing over a power-of-two array, where a zero key ends a probe.
 * Set grows the table before it passes half full, so there is always a free slot for Find to stop
 * at.
 */
#include "engine/content/RemapTable.hpp"

namespace engine {

void RemapTable::Reserve(std::size_t count) {
  // For 20 objects this doubles 16 to 64, the first size holding 40 slots.
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  if (size > slots_.size()) Rehash(size);
  filled_.reserve(size / 2);
}

void RemapTable::Rehash(std::size_t size) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(size, Slot{});
  filled_.clear();
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    // Home masks with the new size, so entries must be placed again, not copied across.
    std::size_t i = Home(slot.key);
    while (slots_[i].key != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
    filled_.push_back(static_cast<uint32_t>(i));
  }
}

void RemapTable::Clear() {
  for (uint32_t i : filled_) slots_[i] = Slot{};
  filled_.clear();
}

void RemapTable::Set(ObjectHandle from, Object* to) {
  // The ninth entry gives 18 > 16 and doubles 16 slots to 32.
  if ((filled_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
  const uint64_t key = RemapKey(from);
  std::size_t i = Home(key);
  while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
  if (slots_[i].key == 0) filled_.push_back(static_cast<uint32_t>(i));
  slots_[i] = {key, to};
}

bool RemapTable::Find(ObjectHandle from, Object** to) const {
  if (slots_.empty()) return false;
  const uint64_t key = RemapKey(from);
  for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i].key == 0) return false;
    if (slots_[i].key == key) {
      *to = slots_[i].value;
      return true;
    }
  }
}

}  // namespace engine
