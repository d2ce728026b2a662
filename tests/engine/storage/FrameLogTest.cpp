// The frame journal's records: what is written reads back exactly, and whatever a
// killed writer or a damaged disk leaves after the last whole record is never read.
#include "engine/storage/FrameLog.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace engine {
namespace {

// The three records differ in kind: one holds an int, a NaN, text with a zero byte and a deletion,
// one only clears, and one has an empty key and a 70000-character text, too long for a 16-bit
// length.
std::vector<FrameRecord> SampleRecords() {
  std::vector<FrameRecord> records(3);
  records[0].seq = 7;
  records[0].changes = {{"int", SettingValue(int32_t{-5})},
                        {"nan", SettingValue(std::numeric_limits<float>::quiet_NaN())},
                        {"text", SettingValue(std::string("a\0b", 3))},
                        {"gone", std::nullopt}};
  records[1].seq = 8;
  records[1].clearFirst = true;
  records[2].seq = 9;
  records[2].changes = {{"", SettingValue(std::string(70000, 'x'))}, {"min", SettingValue(INT32_MIN)}};
  return records;
}

std::string Encode(const std::vector<FrameRecord>& records) {
  std::string bytes;
  for (const FrameRecord& r : records) EncodeFrameRecord(r.seq, r.changes, r.clearFirst, bytes);
  return bytes;
}

// Exact comparison, floats by their bits (a NaN stays the same NaN).
bool Same(const FrameRecord& a, const FrameRecord& b) {
  if (a.seq != b.seq || a.clearFirst != b.clearFirst || a.changes.size() != b.changes.size()) return false;
  for (std::size_t i = 0; i < a.changes.size(); ++i) {
    const auto& x = a.changes[i];
    const auto& y = b.changes[i];
    if (x.key != y.key || x.value.has_value() != y.value.has_value()) return false;
    if (!x.value) continue;
    // Equal indexes mean both variants hold the same type, so the std::get<float> below cannot
    // throw.
    if (x.value->index() != y.value->index()) return false;
    if (const auto* f = std::get_if<float>(&*x.value)) {
      if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(*y.value))) return false;
    } else if (*x.value != *y.value) {
      return false;
    }
  }
  return true;
}

TEST(FrameLogTest, RecordsReadBackExactlyAndZerosEndThem) {
  const std::vector<FrameRecord> written = SampleRecords();
  const std::string bytes = Encode(written);
  std::vector<FrameRecord> read;
  // The zeros act as unused space after the last record. The returned count must stop at the end
  // of the records and leave the 4096 zeros out.
  EXPECT_EQ(DecodeFrameRecords(bytes + std::string(4096, '\0'), read), bytes.size());
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(Same(read[i], written[i])) << "record " << i;
}

TEST(FrameLogTest, OnlyWholeIntactRecordsAreRead) {
  const std::vector<FrameRecord> written = SampleRecords();
  const std::string bytes = Encode(written);
  // Encoding a prefix of the records gives the offset at which its last record ends, so firstEnd
  // is also where the second record starts.
  const std::size_t firstEnd = Encode({written[0]}).size();
  const std::size_t secondEnd = Encode({written[0], written[1]}).size();

  // A writer killed part-way through a record: the records before it are all there is.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
    std::vector<FrameRecord> read;
    const std::size_t used = DecodeFrameRecords(std::string_view(bytes).substr(0, cut), read);
    // A cut exactly on a boundary counts the record before it as whole: cut == firstEnd expects 1,
    // one byte less expects 0.
    const std::size_t whole = cut >= secondEnd ? 2 : cut >= firstEnd ? 1 : 0;
    EXPECT_EQ(read.size(), whole) << "cut at " << cut;
    EXPECT_LE(used, cut);
  }

  struct Damage {
    const char* name;
    std::size_t at;
    char value;
  };
  const Damage damages[] = {
      {"magic", firstEnd + 0, 'X'},
      {"size", firstEnd + 7, '\x7f'},
      {"sequence number", firstEnd + 8, '\x01'},
      {"checksum", firstEnd + 16, '\x55'},
      {"payload", secondEnd + 40, 'y'},
  };
  for (const Damage& d : damages) {
    std::string damaged = bytes;
    // XOR with a nonzero value changes the byte whatever it held, so each row really damages the
    // data.
    damaged[d.at] = static_cast<char>(damaged[d.at] ^ d.value);
    std::vector<FrameRecord> read;
    DecodeFrameRecords(damaged, read);
    // Reading stops at the damaged record. A hit in the second record leaves 1, although the third
    // is intact; a hit in the third leaves 2.
    const std::size_t expected = d.at >= secondEnd ? 2 : 1;
    EXPECT_EQ(read.size(), expected) << d.name;
  }
}

}  // namespace
}  // namespace engine
