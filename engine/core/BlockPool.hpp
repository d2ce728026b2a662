#pragma once
// Keeps freed blocks of scene objects and components for the next object of the same
// size class. A cloned prefab makes and frees dozens of these small objects at once,
// and the general allocator pays several times a list push or pop for each of them
// once its own per-size caches overflow. The memory is only ever reused for a new
// object after the old one is gone (as malloc would); it is kept, never handed back.
// Main thread only, like the object registry. Under AddressSanitizer every block goes
// to the general allocator, so a use after free is still caught.
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
 public:
  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
};

// Declares class-wide allocation through the block pool (over-aligned kinds keep the
// general allocator).
#define ENGINE_POOLED_ALLOCATION                                                                           \
  static void* operator new(std::size_t size) { return ::engine::BlockPool::Take(size); }                  \
  static void operator delete(void* block, std::size_t size) noexcept { ::engine::BlockPool::Give(block, size); } \
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); } \
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {           \
    (void)size;                                                                                            \
    ::operator delete(block, align);                                                                       \
  }

}  // namespace engine
