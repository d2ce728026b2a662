#pragma once
// Reads a label's text character by character with its styling. With rich text on,
// these tags style the text instead of showing (they nest):
//   <b>…</b> bold, <i>…</i> italic, <size=N>…</size> font size N (canvas units),
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=name>…</color>.
// Anything else in angle brackets, and a closing tag with nothing open, is shown as
// written. Text is UTF-8; a byte that does not decode shows as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  int32_t size = 0;  // font size in canvas units
  bool hasColor = false;
  Color color;       // replaces the label's colour when hasColor
  bool operator==(const TextStyle&) const = default;
};

// Decodes the UTF-8 character at `pos` and moves past it.
uint32_t DecodeUtf8(std::string_view text, std::size_t& pos);
// A colour written as in rich text ("#RRGGBB", "#RRGGBBAA", "#RGB" or a name).
std::optional<Color> ParseRichTextColor(std::string_view text);

class RichTextReader {
 public:
  static constexpr int kMaxDepth = 16;

  RichTextReader(std::string_view text, bool richText, TextStyle base);
  // The next character and its style; false at the end of the text.
  bool Next(uint32_t* codepoint, TextStyle* style);

 private:
  // Applies the tag starting at pos_ (a '<'), moving past it; false when it is no tag.
  bool TryTag();
  bool Open(std::string_view name, std::string_view value);
  bool Close(std::string_view name);
  TextStyle Current() const;

  std::string_view text_;
  bool rich_;
  TextStyle base_;
  std::size_t pos_ = 0;
  int bold_ = 0, italic_ = 0;
  int sizes_ = 0, colors_ = 0;
  int32_t sizeStack_[kMaxDepth] = {};
  Color colorStack_[kMaxDepth] = {};
};

}  // namespace engine
