// Blocks handed out by the pool for scene objects and components.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/BlockPool.hpp"

namespace {

struct Held {
  unsigned char* block;
  std::size_t size;
  unsigned char mark;
};

bool Intact(const Held& h) {
  for (std::size_t i = 0; i < h.size; ++i)
    if (h.block[i] != h.mark) return false;
  return true;
}

// Blocks of every size, below, at and above the size-class edges and past the largest
// pooled size, taken and given back in random order: each block must keep all of its
// bytes to itself while held, whatever was freed and taken again around it.
TEST(BlockPool, HeldBlocksNeverOverlapThroughRandomTakesAndGives) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> sizeOf(1, 1100);
  std::vector<Held> held;
  unsigned char nextMark = 1;
  for (int step = 0; step < 20000; ++step) {
    const bool take = held.empty() || (held.size() < 300 && rng() % 5 < 3);
    if (take) {
      const std::size_t size = rng() % 4 == 0 ? 16 * (1 + rng() % 70) + rng() % 3 - 1 : sizeOf(rng);
      auto* block = static_cast<unsigned char*>(engine::BlockPool::Take(size));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << "size " << size;
      std::memset(block, nextMark, size);
      held.push_back({block, size, nextMark});
      nextMark = static_cast<unsigned char>(nextMark % 250 + 1);
    } else {
      const std::size_t i = rng() % held.size();
      ASSERT_TRUE(Intact(held[i])) << "a block of " << held[i].size << " bytes was written by another";
      engine::BlockPool::Give(held[i].block, held[i].size);
      held[i] = held.back();
      held.pop_back();
    }
  }
  for (const Held& h : held) {
    EXPECT_TRUE(Intact(h)) << "a block of " << h.size << " bytes was written by another";
    engine::BlockPool::Give(h.block, h.size);
  }
}

}  // namespace
