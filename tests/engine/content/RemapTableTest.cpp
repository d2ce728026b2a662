// The clone's remap table: every mapped handle is found with its latest target, through
// growth, colliding slots and clearing; handles never mapped (another generation of a mapped
// index among them) are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/content/RemapTable.hpp"

namespace {

using engine::Object;
using engine::ObjectHandle;
using engine::RemapTable;

TEST(RemapTable, FindsEveryMappedHandleThroughGrowthAndReplacement) {
  // Stand-in targets: only their addresses are kept.
  std::vector<uint64_t> targets(2000);
  auto target = [&](std::size_t i) { return reinterpret_cast<Object*>(&targets[i]); };
  auto handle = [](uint32_t i) { return ObjectHandle{i * 7919u % 100003u, 1 + i % 3}; };
  for (std::size_t reserved : {std::size_t{0}, std::size_t{64}}) {
    RemapTable remap;
    remap.Reserve(reserved);
    for (uint32_t i = 0; i < 1000; ++i) remap.Set(handle(i), target(i));
    for (uint32_t i = 0; i < 1000; i += 3) remap.Set(handle(i), target(1000 + i));
    for (uint32_t i = 0; i < 1000; ++i) {
      Object* found = nullptr;
      ASSERT_TRUE(remap.Find(handle(i), &found)) << i;
      EXPECT_EQ(found, target(i % 3 == 0 ? 1000 + i : i)) << i;
      const ObjectHandle other{handle(i).index, handle(i).generation + 3};
      Object* untouched = target(1999);
      EXPECT_FALSE(remap.Find(other, &untouched)) << i;
      EXPECT_EQ(untouched, target(1999));
    }
    // Cleared and filled again (as each clone reuses the table): only the new mappings are found.
    remap.Clear();
    for (uint32_t i = 0; i < 1000; i += 2) remap.Set(handle(i + 1), target(i));
    for (uint32_t i = 0; i < 1000; ++i) {
      Object* found = nullptr;
      EXPECT_EQ(remap.Find(handle(i + 1), &found), i % 2 == 0) << i;
      EXPECT_EQ(found, i % 2 == 0 ? target(i) : nullptr) << i;
    }
  }
  Object* none = nullptr;
  EXPECT_FALSE(RemapTable{}.Find(ObjectHandle{1, 1}, &none));
}

}  // namespace
