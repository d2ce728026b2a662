// Copies of a stored item kept aside: the newest few stay, the rest go, a full quota
// makes room from the oldest, and keys that are not copies are never touched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/web/StorageBackups.hpp"
#include "tests/engine/web/MemoryWebStorage.hpp"

namespace {

using testing_web::MemoryWebStorage;
using testing_web::StorageArea;

constexpr const char* kKey = "hospital/settings";

std::vector<std::string> Keys(const StorageArea& area) {
  std::vector<std::string> keys;
  for (const auto& item : area.items) keys.push_back(item.first);
  return keys;
}

TEST(StorageBackups, KeepsTheNewestCopiesByTimeAndLeavesOtherKeysAlone) {
  auto area = std::make_shared<StorageArea>();
  // By name "…-900" sorts after "…-1000": the order is the time's, not the text's.
  area->items = {{"hospital/settings", "now"},
                 {"hospital/settings.backup-900", "a"},
                 {"hospital/settings.backup-1000", "b"},
                 {"hospital/settings.backup-20", "c"},
                 {"hospital/settings.backup-old", "not a copy"},
                 {"hospital/settings.backup-", "not a copy"},
                 {"hospital/other.backup-1", "another item's copy"},
                 {"unrelated", "x"}};
  MemoryWebStorage storage(area);
  EXPECT_EQ(engine::BackupKeys(storage, kKey),
            (std::vector<std::string>{"hospital/settings.backup-20", "hospital/settings.backup-900",
                                      "hospital/settings.backup-1000"}));

  std::string name;
  ASSERT_TRUE(engine::KeepBackup(storage, kKey, "now", 5000, &name));
  EXPECT_EQ(name, "hospital/settings.backup-5000");
  EXPECT_EQ(area->items[name], "now");
  EXPECT_EQ(Keys(*area), (std::vector<std::string>{"hospital/other.backup-1", "hospital/settings",
                                                   "hospital/settings.backup-",
                                                   "hospital/settings.backup-1000",
                                                   "hospital/settings.backup-5000",
                                                   "hospital/settings.backup-900",
                                                   "hospital/settings.backup-old", "unrelated"}));
}

TEST(StorageBackups, AFullStorageMakesRoomFromTheOldestCopy) {
  // Storage that takes a write only once fewer than `room` items are held.
  struct SmallStorage final : engine::WebStorage {
    std::shared_ptr<StorageArea> area;
    std::size_t room;
    MemoryWebStorage inner;
    SmallStorage(std::shared_ptr<StorageArea> a, std::size_t r) : area(a), room(r), inner(a) {}
    bool Available() override { return true; }
    std::optional<std::string> Get(std::string_view key) override { return inner.Get(key); }
    bool Set(std::string_view key, std::string_view value) override {
      return area->items.size() < room && inner.Set(key, value);
    }
    void Remove(std::string_view key) override { inner.Remove(key); }
    std::vector<std::string> Keys() override { return inner.Keys(); }
  };
  auto area = std::make_shared<StorageArea>();
  area->items = {{"hospital/settings", "now"}, {"hospital/settings.backup-1", "a"}, {"hospital/settings.backup-2", "b"}};
  SmallStorage storage(area, 3);
  ASSERT_TRUE(engine::KeepBackup(storage, kKey, "now", 3));
  EXPECT_EQ(engine::BackupKeys(storage, kKey),
            (std::vector<std::string>{"hospital/settings.backup-2", "hospital/settings.backup-3"}));

  // With no copy left to drop, the refusal is reported and the item is untouched.
  area->items = {{"hospital/settings", "now"}};
  SmallStorage full(area, 1);
  EXPECT_FALSE(engine::KeepBackup(full, kKey, "now", 4));
  EXPECT_EQ(Keys(*area), (std::vector<std::string>{"hospital/settings"}));
}

}  // namespace
