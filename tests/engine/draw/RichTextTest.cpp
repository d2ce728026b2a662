// Rich text: which tags style the text, which show as written, and UTF-8 decoding.
#include "engine/draw/RichText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::RichTextReader;
using engine::TextStyle;

// One code point that came out of the reader, with the style in force at that point.
struct Char {
  uint32_t cp;
  TextStyle style;
};

// Pulls code points until Next returns false. The style is copied into each entry, so tags met
// later do not change the entries already stored.
std::vector<Char> Read(const std::string& text, bool rich = true, TextStyle base = {}) {
  RichTextReader reader(text, rich, base);
  std::vector<Char> out;
  uint32_t cp = 0;
  TextStyle s;
  while (reader.Next(&cp, &s)) out.push_back({cp, s});
  return out;
}

// Anything outside ASCII becomes a single question mark, so the string has one character per code
// point and its positions match the indices into chars.
std::string Visible(const std::vector<Char>& chars) {
  std::string s;
  for (const Char& c : chars) s += c.cp < 128 ? static_cast<char>(c.cp) : '?';
  return s;
}

TEST(RichTextTest, TagsStyleOrShowAsWritten) {
  struct Case {
    std::string text;
    bool rich;
    // A tag that is unknown or has a bad value appears as written, and so does a closing tag with
    // nothing open: in the size=abc case both the opening and the closing tag stay visible.
    std::string visible;
  };
  const std::vector<Case> cases = {
      {"plain", true, "plain"},
      {"a<b>b</b>c", true, "abc"},
      {"<i>x</i>", true, "x"},
      {"<size=40>big</size>", true, "big"},
      {"<color=#FF0000>r</color>", true, "r"},
      {"<color=red>r</color>", true, "r"},
      {"<color=\"#00FF00\">g</color>", true, "g"},
      {"a<b>b</b>c", false, "a<b>b</b>c"},
      {"1 < 2 > 0", true, "1 < 2 > 0"},
      {"<u>under</u>", true, "<u>under</u>"},
      {"</b>stray", true, "</b>stray"},
      {"<size=abc>x</size>", true, "<size=abc>x</size>"},
      {"<size=-3>x", true, "<size=-3>x"},
      {"<color=#12345>x", true, "<color=#12345>x"},
      {"<color=nosuch>x", true, "<color=nosuch>x"},
      {"unclosed <b", true, "unclosed <b"},
      {"<b><b>x</b></b>", true, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Visible(Read(c.text, c.rich)), c.visible) << c.text;
}

TEST(RichTextTest, StylesNestAndEnd) {
  TextStyle base;
  base.size = 20;
  const auto chars = Read("a<b>b<size=40>c<color=#0000FF80>d</color>e</size>f</b>g", true, base);
  // Fixes the length at seven before the checks below index into chars.
  ASSERT_EQ(Visible(chars), "abcdefg");
  EXPECT_FALSE(chars[0].style.bold);
  EXPECT_TRUE(chars[1].style.bold);
  EXPECT_EQ(chars[1].style.size, 20);
  EXPECT_EQ(chars[2].style.size, 40);
  EXPECT_TRUE(chars[3].style.hasColor);
  EXPECT_FLOAT_EQ(chars[3].style.color.b, 1.0f);
  // The last two of the eight hex digits are alpha: 80 is 128, hence 128 / 255.
  EXPECT_NEAR(chars[3].style.color.a, 128.0f / 255.0f, 1e-6);
  // Closing the colour ends the colour alone; the size of 40 around it still holds. Closing the
  // size then brings back the base 20, with bold still on.
  EXPECT_FALSE(chars[4].style.hasColor);
  EXPECT_EQ(chars[4].style.size, 40);
  EXPECT_EQ(chars[5].style.size, 20);
  EXPECT_TRUE(chars[5].style.bold);
  EXPECT_FALSE(chars[6].style.bold);
}

// A closing tag returns to the style from before its opening tag, not to plain text, so y keeps
// the bold that came from the base style.
TEST(RichTextTest, LabelBoldStaysOnAfterClosingTag) {
  TextStyle base;
  base.bold = true;
  const auto chars = Read("<b>x</b>y", true, base);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_TRUE(chars[1].style.bold);
}

TEST(RichTextTest, ColoursInEveryWrittenForm) {
  struct Case {
    std::string text;
    bool valid;
    // In the short forms each hex digit is doubled: the 8 in F80 becomes 88, which is 136, against
    // 128 for the 80 in FF8000.
    engine::Color color;
  };
  const std::vector<Case> cases = {
      {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
      {"#ff800040", true, {1, 128 / 255.0f, 0, 64 / 255.0f}},
      {"#F80", true, {1, 136 / 255.0f, 0, 1}},
      {"#F808", true, {1, 136 / 255.0f, 0, 136 / 255.0f}},
      {"white", true, {1, 1, 1, 1}},
      {"#GG0000", false, {}},
      {"#", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    auto parsed = engine::ParseRichTextColor(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    // A rejected text has no parsed value, so reading its channels would be invalid.
    if (!c.valid) continue;
    EXPECT_NEAR(parsed->r, c.color.r, 1e-6) << c.text;
    EXPECT_NEAR(parsed->g, c.color.g, 1e-6) << c.text;
    EXPECT_NEAR(parsed->b, c.color.b, 1e-6) << c.text;
    EXPECT_NEAR(parsed->a, c.color.a, 1e-6) << c.text;
  }
}

TEST(RichTextTest, DecodesUtf8AndReplacesBrokenBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
  };
  // C3 A9 decodes as 3 x 64 + 41 = 233, which is E9. A sequence cut short gives a replacement for
  // each of its bytes here, while the overlong and surrogate forms, complete in length, give one
  // for the whole sequence. The split literals keep the letters a and b from being read as further
  // hex digits of the escape.
  const std::vector<Case> cases = {
      {"A", {'A'}},
      {"\xC3\xA9", {0xE9}},                  // é
      {"\xE2\x82\xAC", {0x20AC}},            // €
      {"\xE2\x80\xAF", {0x202F}},            // narrow no-break space (group separators)
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                    // cut short
      {"\xE2\x82", {0xFFFD, 0xFFFD}},
      {"\xC0\xAF", {0xFFFD}},                // overlong
      {"\xED\xA0\x80", {0xFFFD}},            // surrogate
      {"\xFF" "a", {0xFFFD, 'a'}},
      {"\x80" "b", {0xFFFD, 'b'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The loop has no step of its own: DecodeUtf8 moves pos forward by reference, and has to do so
    // on broken bytes too, or the loop would not end.
    for (std::size_t pos = 0; pos < c.bytes.size();) got.push_back(engine::DecodeUtf8(c.bytes, pos));
    EXPECT_EQ(got, c.codepoints) << "case with " << c.bytes.size() << " bytes";
  }
}

}  // namespace
