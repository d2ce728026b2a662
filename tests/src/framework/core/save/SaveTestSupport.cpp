/*
 * Keeps the contents of a settings store in a MemoryDisk held by shared_ptr, so stored values
 * outlive any one backend and a test can drop the store and open another over the same data.
 * Commits change those values and also append to a key list, which tests drain to see what a save
 * wrote. The free functions build and unpack stored text.
 */
#include "tests/src/framework/core/save/SaveTestSupport.hpp"

#include <zlib.h>

#include <ostream>

#include "src/framework/core/save/Compression.hpp"
#include "src/framework/core/save/JsonSerializer.hpp"

namespace PLCore::SaveData {
void PrintTo(const SaveValue& value, std::ostream* out) {
  *out << JsonSerializer::Encode(value).value_or("<too deep>") << " (alternative " << value.Get().index() << ")";
}
}  // namespace PLCore::SaveData

namespace save_test {

bool MemorySettingsBackend::LoadAll(std::map<std::string, engine::SettingValue, std::less<>>& out) {
  out = disk_->values;
  return true;
}

bool MemorySettingsBackend::Commit(const std::vector<engine::SettingChange>& changes, bool clearFirst) {
  if (clearFirst) disk_->values.clear();
  for (const auto& change : changes) {
    // Recorded before the branch, so erased keys are listed as well as written ones; a clearFirst
    // wipe adds no entry by itself.
    disk_->committedKeys.push_back(change.key);
    if (change.value)
      disk_->values.insert_or_assign(change.key, *change.value);
    else
      disk_->values.erase(change.key);
  }
  return true;
}

bool MemorySettingsBackend::Sync() {
  ++disk_->syncs;
  return true;
}

void SettingsStoreTest::SetUp() {
  Store().ResetForTests();
  Store().OpenWith(std::make_unique<MemorySettingsBackend>(disk_));
}

void SettingsStoreTest::TearDown() { Store().ResetForTests(); }

std::vector<std::string> SettingsStoreTest::TakeCommittedKeys() {
  std::vector<std::string> keys;
  keys.swap(disk_->committedKeys);
  return keys;
}

void SettingsStoreTest::Restart() {
  Store().Save();
  Store().ResetForTests();
  Store().OpenWith(std::make_unique<MemorySettingsBackend>(disk_));
  // Comes last, so keys committed by the Save above do not turn up in the next TakeCommittedKeys.
  disk_->committedKeys.clear();
}

std::string Gunzip(std::string_view bytes) {
  z_stream stream{};
  // 15 selects the largest window, and adding 16 makes zlib accept a gzip wrapper only.
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  // Output is limited to 65536 bytes; longer text cannot reach Z_STREAM_END and fails the
  // expectation below.
  std::string out(1 << 16, '\0');
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

std::string EnvelopeAround(std::string_view json) {
  return R"({"version":"0.0.1.0","compressed":true,"data":")" +
         PLCore::Utils::Compression::CompressStringGZip(json).value() + "\"}";
}

// Depth 2 gives [[1]], and depth 0 gives a bare 1.
std::string NestedLists(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

}  // namespace save_test
