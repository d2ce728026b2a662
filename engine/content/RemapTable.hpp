#pragma once
// Where each object of a tree being cloned went: the original's handle to its clone,
// so that fields copied afterwards point into the clone. Open addressing over the
// packed handle in one block, instead of a node allocated per object.
#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

inline uint64_t RemapKey(ObjectHandle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

class RemapTable {
 public:
  // Room for `count` objects before the table grows.
  void Reserve(std::size_t count);
  // Maps the live object `from` to `to`, replacing what it was mapped to before.
  void Set(ObjectHandle from, Object* to);
  // Whether `from` is mapped, and to what.
  bool Find(ObjectHandle from, Object** to) const;
  // Forgets every mapping but keeps the room, touching only the slots in use.
  void Clear();

 private:
  // A live object's generation is never 0, so no stored key is 0: 0 marks a free slot.
  struct Slot {
    uint64_t key = 0;
    Object* value = nullptr;
  };
  std::size_t Home(uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
  }
  void Rehash(std::size_t size);

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::vector<uint32_t> filled_;  // the slots in use
};

}  // namespace engine
