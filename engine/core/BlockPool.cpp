#include "engine/core/BlockPool.hpp"

#include <array>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCK_POOL_OFF 1
#endif
#endif

#ifndef ENGINE_BLOCK_POOL_OFF
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;  // larger objects go to the general allocator

struct FreeBlock {
  FreeBlock* next;
};

// One list per size class; a plain array of pointers, so it needs no construction
// and stays usable while statics are torn down at exit.
constinit std::array<FreeBlock*, kLargest / kStep + 1> freeLists{};

constexpr std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
#endif

}  // namespace

void* BlockPool::Take(std::size_t size) {
#ifndef ENGINE_BLOCK_POOL_OFF
  if (size <= kLargest) {
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = freeLists[c]) {
      freeLists[c] = block->next;
      return block;
    }
    return ::operator new(c * kStep);
  }
#endif
  return ::operator new(size);
}

void BlockPool::Give(void* block, [[maybe_unused]] std::size_t size) noexcept {
  if (!block) return;
#ifndef ENGINE_BLOCK_POOL_OFF
  if (size <= kLargest) {
    const std::size_t c = ClassOf(size);
    freeLists[c] = new (block) FreeBlock{freeLists[c]};
    return;
  }
#endif
  // Unsized: the sized global form is not declared where sized deallocation is off (clang).
  ::operator delete(block);
}

}  // namespace engine
