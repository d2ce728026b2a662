// Progress codes: what goes in comes out, value by value and kind by kind, and
// every kind of bad code is refused with a message that says what is wrong.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <zlib.h>

#include <string>

#include "src/framework/core/save/Compression.hpp"
#include "src/game/transfer/ProgressCode.hpp"

namespace {

using Values = ProgressCode::Values;

// Sample values of the three kinds the code carries: text, 32-bit integer and float. The Audio
// text holds quotes and a literal backslash escape, so the packing has to escape both. 61.25 is
// exact in binary, so the equality check after the round trip has no rounding to forgive.
const Values kProgress = {
    {"Bank", std::string("123456789012")},  // money above 32 bits, as 64-bit text
    {"levelHOSPITAL_SIZE", int32_t{4}},
    {"levelPRICE", int32_t{-2147483647 - 1}},
    {"CURRENT_LEVEL", int32_t{7}},
    {"away_rate", 61.25f},
    {"Audio", std::string("{\"compressed\":true,\"data\":\"H4sI\\u00e9\"}")},
    {"name", std::string("Dr. M\xc3\xbcller \xe2\x9c\x93")},
};

// A code framed as the game frames them, around any packed text.
std::string Framed(const std::string& packed, int version = 1) {
  // The checksum covers the packed text, not the JSON inside it, so a damaged code can be refused
  // before anything is unpacked.
  const auto crc = static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())));
  // The checksum is padded to eight lower-case hex digits, so a small value keeps its leading
  // zeros.
  return fmt::format("HOSPITAL-{}-{}-{:08x}", version, packed, crc);
}
// The result is dereferenced without a check, so the packing must succeed for the given text.
std::string Packed(const std::string& json) { return *PLCore::Utils::Compression::CompressStringGZip(json); }

TEST(ProgressCodeTest, ACodeGivesBackEveryValueWithItsKind) {
  const std::string code = ProgressCode::Make(kProgress);
  EXPECT_EQ(code.rfind("HOSPITAL-1-", 0), 0u) << code;
  // The second form has blanks before and a line break after, as a careless paste would; both must
  // read the same.
  for (const std::string& pasted : {code, "  " + code + "\n"}) {
    const ProgressCode::Reading reading = ProgressCode::Read(pasted);
    ASSERT_TRUE(reading.values) << reading.error;
    EXPECT_EQ(*reading.values, kProgress);
  }
  const ProgressCode::Summary summary = ProgressCode::Summarise(kProgress);
  // No entry of kProgress holds 1, so the speed shown is one the summary supplies itself. The size
  // of 4 appears as rooms.
  EXPECT_EQ(ProgressCode::Describe(summary), "$123456789012, hospital level 7, rooms 4, price -2147483648, speed 1");
}

TEST(ProgressCodeTest, BadCodesAreRefusedWithTheReason) {
  const std::string good = ProgressCode::Make(kProgress);
  std::string altered = good;
  // The prefix "HOSPITAL-1-" takes indexes 0 to 10, so index 20 is the tenth character of the
  // packed text. Choosing between A and B guarantees a real change.
  altered[20] = altered[20] == 'A' ? 'B' : 'A';
  struct Case {
    const char* name;
    std::string code;
    const char* reason;
  };
  // The cases follow the layers of a code: prefix, version, checksum, packing, then values. Framed
  // gives the later ones a correct checksum, so that they get past that check and fail deeper in.
  // Dropping the last 5 characters leaves 3 of 8 checksum digits, while cutting out characters 30
  // to 39 keeps the checksum whole but wrong. 4294967296 is 2^32, which would turn into 0 if it
  // were silently cut to 32 bits.
  const Case cases[] = {
      {"empty", "   ", "empty"},
      {"text that is no code", "hello world", "not a progress code of this game"},
      {"another game's code", "FARMVILLE-1-" + good.substr(11), "not a progress code of this game"},
      {"a newer version", Framed(Packed("{}"), 2), "newer version of the game (code version 2"},
      {"version not a number", "HOSPITAL-x-abc-00000000", "version is unreadable"},
      {"version 0", Framed(Packed("{}"), 0), "version is unreadable"},
      {"cut short at the end", good.substr(0, good.size() - 5), "incomplete"},
      {"cut short in the middle", good.substr(0, 30) + good.substr(40), "checksum does not match"},
      {"one character changed", altered, "checksum does not match"},
      {"checksum right, not gzip", Framed("aGVsbG8="), "cannot be unpacked"},
      {"checksum right, not Base64", Framed("%%%%"), "cannot be unpacked"},
      {"unpacks to no JSON", Framed(Packed("not json")), "values are unreadable"},
      {"unpacks to a list", Framed(Packed("[1, 2]")), "values are unreadable"},
      {"a text among the integers", Framed(Packed(R"({"i": {"levelPRICE": "3"}})")), "values are unreadable"},
      {"an integer past 32 bits", Framed(Packed(R"({"i": {"levelPRICE": 4294967296}})")), "values are unreadable"},
      {"an unknown kind of value", Framed(Packed(R"({"b": {"x": true}})")), "values are unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgressCode::Reading reading = ProgressCode::Read(c.code);
    EXPECT_FALSE(reading.values);
    // The reason is only a fragment of the message, so the rest of the wording may change freely.
    EXPECT_NE(reading.error.find(c.reason), std::string::npos) << reading.error;
  }
}

}  // namespace
