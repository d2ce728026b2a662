/*
 * Pins down how JsonSerializer maps JSON text to SaveValue and back. Most tests walk a table of
 * cases: numbers and the type they take, strings and their escapes, malformed text, and nesting
 * depth. Reading and writing are checked separately against exact results, and then together where
 * a round trip must keep the value. The two directions are not mirror images: a float may be
 * written without a "." and come back as an integer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/framework/core/save/JsonSerializer.hpp"
#include "tests/src/framework/core/save/SaveTestSupport.hpp"

namespace {

using PLCore::SaveData::JsonSerializer;
using PLCore::SaveData::SaveValue;

struct NumberCase {
  const char* text;
  SaveValue expected;
};

// The type follows the length of the text, with sign and leading zeros counted, as well as the
// value. Up to 11 characters give 32 bits if the magnitude is at most 2147483647, otherwise 64
// bits, and 12 or more give 64 bits. So "0000000001" and "000000000001" are both 1 but differ in
// type. A "." makes a float, or a double when the float range is too small.
TEST(JsonSerializerTest, NumbersTakeTheWidthTheirLengthCalls) {
  const NumberCase cases[] = {
      {"0", int32_t{0}},
      {"123456789", int32_t{123456789}},              // 9 characters
      {"-12345678", int32_t{-12345678}},              // 9 with the sign
      {"1234567890", int32_t{1234567890}},            // 10, fits
      {"0000000001", int32_t{1}},                     // 10 with leading zeros
      {"2147483647", int32_t{2147483647}},            // 10, largest 32-bit
      {"-2147483647", int32_t{-2147483647}},          // 11, fits
      {"2147483648", int64_t{2147483648}},            // 10, one past
      {"-2147483648", int64_t{-2147483648LL}},        // magnitude 2^31 stays 64-bit
      {"12345678901", int64_t{12345678901}},          // 11
      {"000000000001", int64_t{1}},                   // 12 is always 64-bit
      {"100000000000", int64_t{100000000000}},        // 12
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"1.5", 1.5f},
      {"-0.25", -0.25f},
      {"1.5e3", 1500.0f},
      {"2.", 2.0f},
      {"3.5e39", 3.5e39},                             // past the float range: kept as a double
  };
  for (const auto& c : cases) {
    auto decoded = JsonSerializer::Decode(c.text);
    ASSERT_TRUE(decoded) << c.text;
    // Checks the held type on its own first, so that a right number in the wrong width is reported
    // as such.
    EXPECT_EQ(decoded->Get().index(), c.expected.Get().index()) << c.text;
    EXPECT_EQ(*decoded, c.expected) << c.text;
  }
}

// An exponent is accepted only after a ".", so "1e5" fails although "1.5e3" reads. In the last
// case one bad member makes the whole object fail rather than being dropped.
TEST(JsonSerializerTest, UnparsableNumberFailsTheWholeText) {
  for (const char* text : {"1e5", "-", "--1", "1-2", "1.2.3", "1.5e", "0x10", "9223372036854775808",
                           "99999999999999999999999", "1.0e999", "12345678901e2", R"({"a":1,"b":1e5})"}) {
    EXPECT_FALSE(JsonSerializer::Decode(text)) << text;
  }
}

struct WriteCase {
  SaveValue value;
  const char* json;
};

// Plain digits are used from 0.0001 up to 1e14, and exponents outside that, as 1e-5 and 1e15 show.
// The exponent form carries a "." even for whole numbers ("1.0E+15"), because the reader refuses
// an exponent without one. NaN and infinity have no JSON form and become null. Table members come
// out sorted by name, whatever order they were given in.
TEST(JsonSerializerTest, WritesValuesInTheInvariantForm) {
  const WriteCase cases[] = {
      {SaveValue(), "null"},
      {true, "true"},
      {false, "false"},
      {int32_t{-7}, "-7"},
      {int64_t{9007199254740993}, "9007199254740993"},  // past 2^53: a double would round it
      {0.5f, "0.5"},
      {0.1f, "0.10000000149011612"},                     // the float widened to double
      {3.0f, "3"},
      {-0.0f, "-0.0"},                                   // keeps its sign when read back
      {1e14, "100000000000000"},
      {1e15, "1.0E+15"},
      {1.5e20, "1.5E+20"},
      {0.0001, "0.0001"},
      {1e-5, "1.0E-05"},
      {2.5e-7, "2.5E-07"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {"12", R"("12")"},
      {SaveValue::List{int32_t{1}, "a", false, SaveValue()}, R"([1,"a",false,null])"},
      {SaveValue::Table{{"b", int32_t{1}}, {"a", SaveValue::Table{{"c", SaveValue::List{}}}}}, R"({"a":{"c":[]},"b":1})"},
  };
  for (const auto& c : cases) {
    // A failed write shows up as "<failed>" in the comparison instead of throwing from value().
    EXPECT_EQ(JsonSerializer::Encode(c.value).value_or("<failed>"), c.json);
  }
}

TEST(JsonSerializerTest, EveryWrittenNumberReadsBackToTheSameValue) {
  // Covers both notations and several result types. 16777217 is 2^24 + 1, which a float cannot
  // hold; it is written without a "." and so comes back exact, as an integer.
  const double values[] = {0.1, 1e15, 1e-5, 2.5e-7, 123456.789, -3.0e38, 7.0, 1e300, 4.9e-324, 16777217.0};
  for (double v : values) {
    const std::string json = JsonSerializer::Encode(SaveValue(v)).value();
    auto back = JsonSerializer::Decode(json);
    ASSERT_TRUE(back) << json;
    // Starts as NaN, which equals nothing, so a result of some non-numeric type fails the
    // comparison below.
    double read = std::nan("");
    if (auto f = back->As<float>()) read = *f;
    if (auto d = back->As<double>()) read = *d;
    if (auto i = back->As<int32_t>()) read = *i;
    if (auto l = back->As<int64_t>()) read = static_cast<double>(*l);
    // What comes back as a float is the nearest float: the reader's rule for "." numbers.
    if (back->Is<float>())
      EXPECT_EQ(static_cast<float>(read), static_cast<float>(v)) << json;
    else
      EXPECT_EQ(read, v) << json;
  }
}

// Used in both directions: json is the full literal with its quotes, and text is the string it
// stands for.
struct EscapeCase {
  const char* text;  // UTF-8
  const char* json;
};

// Delete (0x7f) is escaped too, while "/" is written as it is. Characters past U+FFFF need two
// escapes: U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give d83d and lower ten bits
// 0x200 give de00.
TEST(JsonSerializerTest, EscapesEverythingOutsidePrintableAscii) {
  const EscapeCase cases[] = {
      {"\"", R"("\"")"},
      {"\\", R"("\\")"},
      {"/ ~", R"("/ ~")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"\x7f", R"("\u007f")"},
      {"\xc3\xa9", R"("\u00e9")"},               // é
      {"\xe2\x82\xac", R"("\u20ac")"},           // €
      {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"}, // 😀 as a UTF-16 pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonSerializer::Encode(SaveValue(c.text)).value(), c.json) << c.json;
    EXPECT_EQ(JsonSerializer::Decode(c.json), SaveValue(c.text)) << c.json;
  }
}

// A sequence cut off by the end of the text becomes one U+FFFD. The encoded surrogate and the
// overlong "/" become one for each byte, three and two.
TEST(JsonSerializerTest, MalformedTextIsReplacedNotPassedOn) {
  const EscapeCase written[] = {
      {"\xff", R"("\ufffd")"},
      {"a\xc3", R"("a\ufffd")"},                           // cut-off sequence
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},         // an encoded surrogate is not UTF-8
      {"\xc0\xaf", R"("\ufffd\ufffd")"},                   // overlong '/'
  };
  for (const auto& c : written) EXPECT_EQ(JsonSerializer::Encode(SaveValue(c.text)).value(), c.json) << c.json;

  const EscapeCase read[] = {
      {"\xc3\xa9", R"("\u00E9")"},                    // upper-case hex
      {"/", R"("\/")"},
      {"\xef\xbf\xbd", R"("\ud83d")"},                // lone high surrogate
      {"\xef\xbf\xbd" "A", R"("\ud83d\u0041")"},
      {"\xef\xbf\xbd\xef\xbf\xbd", R"("\ude00\ud83d")"},
      {"\xc3\xa9", "\"\xc3\xa9\""},                   // raw UTF-8 passes through
      {"\xef\xbf\xbd" "a", "\"\xff" "a\""},               // raw bytes that are not UTF-8 do not
  };
  for (const auto& c : read) EXPECT_EQ(JsonSerializer::Decode(c.json), SaveValue(c.text)) << c.json;

  // Damaged names are equal once read, so writing them back cannot repeat a member.
  auto damaged = JsonSerializer::Decode("{\"\xff\":1,\"\xfe\":2}");
  ASSERT_TRUE(damaged);
  // Both names turn into U+FFFD, so the second member overwrites the first and 2 remains.
  EXPECT_EQ(JsonSerializer::Encode(*damaged).value(), R"({"\ufffd":2})");
}

TEST(JsonSerializerTest, ReadsObjectsAsTablesAndArraysAsLists) {
  auto value = JsonSerializer::Decode(R"( { "a" : [ 1 , "x" , true , null , { } ] , "a2" : false, "a" : [] } )");
  ASSERT_TRUE(value);
  // A repeated member keeps its last value.
  const SaveValue expected = SaveValue::Table{{"a", SaveValue::List{}}, {"a2", false}};
  EXPECT_EQ(*value, expected);
  // The same array is read on its own, since the repeated "a" above discards its contents.
  auto list = JsonSerializer::Decode(R"([1,"x",true,null,{}])");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (SaveValue::List{int32_t{1}, "x", true, SaveValue(), SaveValue::Table{}}));
}

// Also refuses trailing commas, text after the value, a leading "+" or "." and a byte order mark.
// Each refusal must leave an error message.
TEST(JsonSerializerTest, RefusesMalformedText) {
  for (const char* text : {"", " ", "{", "[1,", R"({"a"})", R"({"a":})", "[1 2]", "tru", "nul", "\"abc", R"("\x")",
                           R"("\u12")", R"("\u12g4")", "{1:2}", "[1]x", R"({"a":1,})", "[,1]", "[1,]", "'a'", "+1",
                           ".5", "\xef\xbb\xbf{}"}) {
    std::string error;
    EXPECT_FALSE(JsonSerializer::Decode(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// MAX_DEPTH itself is allowed and one level more is refused, both when reading and when writing.
TEST(JsonSerializerTest, NestingIsBoundedBothWays) {
  const int limit = JsonSerializer::MAX_DEPTH;
  auto deepest = JsonSerializer::Decode(save_test::NestedLists(limit));
  ASSERT_TRUE(deepest);
  EXPECT_EQ(JsonSerializer::Encode(*deepest).value(), save_test::NestedLists(limit));

  std::string error;
  EXPECT_FALSE(JsonSerializer::Decode(save_test::NestedLists(limit + 1), &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  // Far past the limit: refused without recursing that deep.
  EXPECT_FALSE(JsonSerializer::Decode(std::string(1'000'000, '[')));
  // Objects nest through their members, so they get their own check beside the arrays.
  std::string deepObjects;
  for (int i = 0; i < 200'000; ++i) deepObjects += R"({"a":)";
  EXPECT_FALSE(JsonSerializer::Decode(deepObjects));

  SaveValue tooDeep = int32_t{1};
  // Runs limit + 1 times, wrapping the number in one list more than the writer accepts.
  for (int i = 0; i <= limit; ++i) tooDeep = SaveValue::List{std::move(tooDeep)};
  EXPECT_FALSE(JsonSerializer::Encode(tooDeep));
}

}  // namespace
