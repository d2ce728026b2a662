/*
 * Checks the Base64 codec and the gzip packing that sits on top of it. Text goes in through
 * CompressStringGZip, which yields Base64 around a gzip stream, and comes back through
 * DecompressStringGZip. The tests peel off the Base64 layer themselves to inspect or damage the
 * gzip bytes, then wrap them again before unpacking.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/framework/core/save/Base64.hpp"
#include "src/framework/core/save/Compression.hpp"
#include "tests/src/framework/core/save/SaveTestSupport.hpp"

namespace {

using PLCore::Utils::Base64;
using PLCore::Utils::Compression;

TEST(Base64Test, MatchesTheStandardVectors) {
  using namespace std::string_literals;
  // The last vector needs the s suffix: a plain literal would end at its zero byte and lose the
  // "?".
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00?"s, "//4APw=="},
  };
  for (const auto& [raw, text] : vectors) {
    EXPECT_EQ(Base64::Encode(raw), text);
    EXPECT_EQ(Base64::Decode(text), raw) << text;
  }
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  EXPECT_EQ(Base64::Decode(Base64::Encode(everyByte)), everyByte);
  // The decoder skips spaces, tabs and line breaks around and between groups.
  EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy\t"), "foobar");
}

TEST(Base64Test, RefusesWhatIsNotBase64) {
  for (const char* text : {"Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm9v=Zm9", "Zm9v!", "Zm-v", "Zm9v\x80"})
    EXPECT_FALSE(Base64::Decode(text)) << text;
}

TEST(CompressionTest, PacksAsGzipThenBase64) {
  for (std::string text : {std::string(), std::string(R"({"MUSIC_ENABLED":1})"), std::string(5000, 'x'),
                           std::string("\xc3\xa9\x00\xff", 4)}) {
    const std::string packed = Compression::CompressStringGZip(text).value();
    const std::string gzip = Base64::Decode(packed).value();
    // A gzip member has at least a 10-byte header and an 8-byte trailer, so even empty text packs
    // to 18 bytes or more.
    ASSERT_GE(gzip.size(), 18u);
    EXPECT_EQ(gzip.substr(0, 3), std::string("\x1f\x8b\x08"));  // gzip magic, deflate
    EXPECT_EQ(save_test::Gunzip(gzip), text);
    EXPECT_EQ(Compression::DecompressStringGZip(packed), text);
  }
}

TEST(CompressionTest, RefusesDamagedData) {
  const std::string gzip = Base64::Decode(Compression::CompressStringGZip("some bucket text").value()).value();
  std::string badCrc = gzip;
  // The trailer is a 4-byte checksum followed by a 4-byte length, so size - 5 is the checksum's
  // last byte.
  badCrc[badCrc.size() - 5] ^= 0x40;
  std::string badHeader = gzip;
  badHeader[0] = 'x';
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "@@@@"},
      {"empty", ""},
      {"not gzip", Base64::Encode("hello world")},
      {"header only", Base64::Encode(gzip.substr(0, 10))},
      {"truncated", Base64::Encode(gzip.substr(0, gzip.size() - 4))},
      {"bad checksum", Base64::Encode(badCrc)},
      {"bad magic", Base64::Encode(badHeader)},
      {"garbage after the member", Base64::Encode(gzip + "junk")},
  };
  for (const auto& [name, text] : cases) EXPECT_FALSE(Compression::DecompressStringGZip(text)) << name;
}

// Two complete members back to back are valid gzip and unpack as one text, unlike the "junk" tail
// refused above.
TEST(CompressionTest, JoinsConcatenatedMembers) {
  const std::string a = Base64::Decode(Compression::CompressStringGZip("ab").value()).value();
  const std::string b = Base64::Decode(Compression::CompressStringGZip("cd").value()).value();
  EXPECT_EQ(Compression::DecompressStringGZip(Base64::Encode(a + b)), "abcd");
}

TEST(CompressionTest, RefusesTextThatUnpacksPastTheLimit) {
  // A few tens of kilobytes that would expand past the limit.
  const std::string bomb(Compression::MAX_DECOMPRESSED_SIZE + 1, '\0');
  const std::string packed = Compression::CompressStringGZip(bomb).value();
  // The small packed size shows that the refusal comes from the unpacked length, not from the
  // input's length.
  EXPECT_LT(packed.size(), 100'000u);
  EXPECT_FALSE(Compression::DecompressStringGZip(packed));
}

}  // namespace
