/*
 * Turns a label's UTF-8 text into a stream of code points, each paired with the style in force
 * there. Next() drives it: at a '<' it lets TryTag() consume a valid tag, which changes the
 * nesting state through Open() or Close(), and otherwise it decodes one character and pairs it
 * with Current(). Bold and italic are plain nesting counts, while sizes and colours are stacks
 * whose top entry wins. The reader holds only a view of the text, so the characters must outlive
 * it.
 */
#include "engine/draw/RichText.hpp"

#include <array>
#include <charconv>
#include <utility>

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
// A tag longer than this is text that happens to hold a '<'.
constexpr std::size_t kMaxTagLength = 40;
// A size tag outside 1 to this limit is refused and so shows as text.
constexpr int32_t kMaxTagSize = 1000;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the digits without the '#'. A missing alpha keeps its initial 1, so three or six digits
// give an opaque colour.
std::optional<Color> ParseHex(std::string_view hex) {
  const bool shortForm = hex.size() == 3 || hex.size() == 4;
  if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  const std::size_t digits = shortForm ? 1 : 2;
  float channel[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * digits < hex.size(); ++i) {
    int v = 0;
    for (std::size_t d = 0; d < digits; ++d) {
      const int h = HexValue(hex[i * digits + d]);
      if (h < 0) return std::nullopt;
      v = v * 16 + h;
    }
    // Widens one digit to the full byte range, as if written twice: f gives 15 * 17 = 255, and 8
    // gives 136, which is 0x88.
    if (shortForm) v *= 17;
    channel[i] = static_cast<float>(v) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array<NamedColor, 21> kNamedColors = {{
    {"aqua", {0, 1, 1, 1}},          {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},          {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}}, {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},       {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},     {"olive", {0.502f, 0.502f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},           {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
}};

// Strips one matching pair of quotes. The length check keeps a lone quote as it is, since it would
// match itself as both front and back.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

// Needs pos < text.size(). Each path moves pos by at least one byte, so a loop over the text ends
// even on malformed input. The bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
uint32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  uint32_t cp = 0, min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1Fu, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0Fu, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07u, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // The sequence is cut off by the end of the text. Only the lead byte is skipped, so the bytes
  // after it are decoded on their own.
  if (pos + static_cast<std::size_t>(extra) >= text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + static_cast<std::size_t>(i));
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Done before the range check, so a forbidden sequence is replaced as a whole: C0 80 decodes to
  // 0, below the minimum 0x80, and gives one U+FFFD.
  pos += static_cast<std::size_t>(extra) + 1;
  // Overlong forms, surrogates and values past Unicode are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

std::optional<Color> ParseRichTextColor(std::string_view text) {
  text = Unquote(text);
  if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
  // Names must match exactly, in lower case.
  for (const NamedColor& n : kNamedColors)
    if (n.name == text) return n.color;
  return std::nullopt;
}

RichTextReader::RichTextReader(std::string_view text, bool richText, TextStyle base)
    : text_(text), rich_(richText), base_(base) {}

// Tags only add boldness or slant to the base style, so a label that is bold by itself stays bold
// after any closing tag.
TextStyle RichTextReader::Current() const {
  TextStyle s = base_;
  s.bold = base_.bold || bold_ > 0;
  s.italic = base_.italic || italic_ > 0;
  if (sizes_ > 0) s.size = sizeStack_[sizes_ - 1];
  if (colors_ > 0) {
    s.hasColor = true;
    s.color = colorStack_[colors_ - 1];
  }
  return s;
}

bool RichTextReader::Open(std::string_view name, std::string_view value) {
  if (name == "b" && value.empty() && bold_ < kMaxDepth) return ++bold_, true;
  if (name == "i" && value.empty() && italic_ < kMaxDepth) return ++italic_, true;
  if (name == "size" && sizes_ < kMaxDepth) {
    value = Unquote(value);
    int32_t size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must fill the whole value: "12px" stops early at 'p' and is refused.
    if (ec != std::errc() || end != value.data() + value.size() || size <= 0 || size > kMaxTagSize) return false;
    sizeStack_[sizes_++] = size;
    return true;
  }
  if (name == "color" && colors_ < kMaxDepth) {
    std::optional<Color> c = ParseRichTextColor(value);
    if (!c) return false;
    colorStack_[colors_++] = *c;
    return true;
  }
  return false;
}

bool RichTextReader::Close(std::string_view name) {
  // Each kind has its own depth, so tags need not close in order: after <b><i></b> the text is
  // still italic.
  int* depth = name == "b" ? &bold_ : name == "i" ? &italic_ : name == "size" ? &sizes_ : name == "color" ? &colors_ : nullptr;
  if (!depth || *depth == 0) return false;
  --*depth;
  return true;
}

// Moves pos_ only on success; after a failure Next() decodes the '<' as an ordinary character.
bool RichTextReader::TryTag() {
  const std::size_t close = text_.find('>', pos_ + 1);
  if (close == std::string_view::npos || close - pos_ > kMaxTagLength) return false;
  std::string_view body = text_.substr(pos_ + 1, close - pos_ - 1);
  bool ok = false;
  if (!body.empty() && body.front() == '/') {
    ok = Close(body.substr(1));
  } else {
    const std::size_t eq = body.find('=');
    ok = eq == std::string_view::npos ? Open(body, {}) : Open(body.substr(0, eq), body.substr(eq + 1));
  }
  if (ok) pos_ = close + 1;
  return ok;
}

bool RichTextReader::Next(uint32_t* codepoint, TextStyle* style) {
  while (pos_ < text_.size()) {
    if (rich_ && text_[pos_] == '<' && TryTag()) continue;
    *style = Current();
    *codepoint = DecodeUtf8(text_, pos_);
    return true;
  }
  return false;
}

}  // namespace engine
