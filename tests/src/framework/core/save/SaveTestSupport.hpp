#pragma once
// A settings store over an in-memory "disk" that records what was committed, so
// tests see exactly which buckets a save wrote; plus small helpers for stored text.
#include <gtest/gtest.h>

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/save/SaveValue.hpp"

namespace PLCore::SaveData {
// Test failures show values as their JSON text.
void PrintTo(const SaveValue& value, std::ostream* out);
}  // namespace PLCore::SaveData

namespace save_test {

struct MemoryDisk {
  std::map<std::string, engine::SettingValue, std::less<>> values;
  std::vector<std::string> committedKeys;  // every key of every commit, in order
  int syncs = 0;
};

class MemorySettingsBackend : public engine::SettingsBackend {
 public:
  explicit MemorySettingsBackend(std::shared_ptr<MemoryDisk> disk) : disk_(std::move(disk)) {}
  bool LoadAll(std::map<std::string, engine::SettingValue, std::less<>>& out) override;
  bool Commit(const std::vector<engine::SettingChange>& changes, bool clearFirst) override;
  bool Sync() override;

 private:
  std::shared_ptr<MemoryDisk> disk_;
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
  // Keys committed to the disk since the last call, in commit order.
  std::vector<std::string> TakeCommittedKeys();
  // Flushes, drops the store and opens a fresh one over the same disk, as a new run would.
  void Restart();

  std::shared_ptr<MemoryDisk> disk_ = std::make_shared<MemoryDisk>();
};

// zlib's own gzip reader, independent of the code under test.
std::string Gunzip(std::string_view bytes);
// Stored envelope text around `json`, built the way the bucket writes it.
std::string EnvelopeAround(std::string_view json);
// `depth` nested lists around 1.
std::string NestedLists(int depth);

}  // namespace save_test
