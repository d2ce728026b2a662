// The text form of the settings store: every value comes back with its type and
// its exact bits, whatever bytes keys and texts hold; damaged text is refused or
// skipped line by line, never misread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/web/SettingsText.hpp"

namespace {

using engine::SettingsMap;
using engine::SettingValue;

SettingsMap RoundTrip(const SettingsMap& values) {
  std::string text;
  engine::EncodeSettingsText(values, text);
  SettingsMap back;
  std::vector<std::string> problems;
  EXPECT_TRUE(engine::DecodeSettingsText(text, back, problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  return back;
}

TEST(SettingsText, EveryValueComesBackWithItsTypeAndBits) {
  const std::string allBytes = [] {
    std::string s;
    for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(c));
    return s;
  }();
  const SettingsMap values = {
      {"money", SettingValue(int32_t{2147483647})},
      {"negative", SettingValue(int32_t{-2147483647 - 1})},
      {"zero", SettingValue(int32_t{0})},
      {"speed", SettingValue(0.1f)},
      {"negative zero", SettingValue(-0.0f)},
      {"tiny", SettingValue(std::numeric_limits<float>::denorm_min())},
      {"huge", SettingValue(std::numeric_limits<float>::infinity())},
      {"bucket", SettingValue(std::string("H4sIAAAA=\n%41=line\r\ttab"))},
      {"empty", SettingValue(std::string())},
      {"unicode \xE2\x82\xAC key=1%", SettingValue(std::string("caf\xC3\xA9"))},
      {allBytes, SettingValue(allBytes)},
  };
  const SettingsMap back = RoundTrip(values);
  ASSERT_EQ(back.size(), values.size());
  for (const auto& [key, value] : values) {
    ASSERT_TRUE(back.count(key)) << key;
    const SettingValue& got = back.at(key);
    ASSERT_EQ(got.index(), value.index()) << key;
    if (const float* f = std::get_if<float>(&value)) {
      EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(got))) << key;
      EXPECT_EQ(*f, std::get<float>(got)) << key;
    } else {
      EXPECT_EQ(got, value) << key;
    }
  }
  // NaN has no equality: it must at least stay a NaN float.
  const SettingsMap nan = RoundTrip({{"nan", SettingValue(std::nanf(""))}});
  EXPECT_TRUE(std::isnan(std::get<float>(nan.at("nan"))));
}

TEST(SettingsText, TheTextIsPlainPrintableAscii) {
  std::string text;
  engine::EncodeSettingsText({{"k\n\x01\xFF", SettingValue(std::string("\x80\xC3\xA9\n"))}}, text);
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u == '\n' || (u >= 0x20 && u <= 0x7E)) << static_cast<int>(u);
  }
  // One header line and one line per value.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(SettingsText, AnythingButASettingsTextIsRefused) {
  for (const char* text : {"", "{\"money\":5}", "hospital-settings 2\nimoney=5\n", "HOSPITAL-SETTINGS 1\n"}) {
    SettingsMap out = {{"left over", SettingValue(1)}};
    std::vector<std::string> problems;
    EXPECT_FALSE(engine::DecodeSettingsText(text, out, problems)) << text;
    EXPECT_TRUE(out.empty());
  }
}

TEST(SettingsText, DamagedLinesAreSkippedAndTheRestIsKept) {
  const std::string text =
      "hospital-settings 1\n"
      "imoney=120\n"
      "ibig=2147483648\n"       // beyond int32
      "i=5\n"                   // no key
      "fspeed=3F80000\n"        // seven hex digits
      "xodd=1\n"                // unknown type
      "sbroken=%4\n"            // cut escape
      "snote=ok%20then\n"
      "no separator\n"
      "\n"
      "ilevel=-3";              // last line without its newline
  SettingsMap out;
  std::vector<std::string> problems;
  ASSERT_TRUE(engine::DecodeSettingsText(text, out, problems));
  EXPECT_EQ(out, (SettingsMap{{"money", SettingValue(int32_t{120})},
                              {"note", SettingValue(std::string("ok then"))},
                              {"level", SettingValue(int32_t{-3})}}));
  EXPECT_EQ(problems.size(), 6u);
}

}  // namespace
