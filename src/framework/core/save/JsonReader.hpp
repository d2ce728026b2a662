#pragma once
// Reads the framework's JSON text into save values, with its number rules:
// "." → float; otherwise up to 9 characters → 32-bit, 12 or more → 64-bit, and
// 10 or 11 → 64-bit narrowed to 32-bit when the magnitude fits.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "src/framework/core/save/SaveValue.hpp"

namespace PLCore::SaveData {

class JsonReader {
 public:
  JsonReader(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

  // The one value the whole text holds (surrounding white space allowed), or
  // nothing when any part of it is unreadable; Error() then says why and where.
  std::optional<SaveValue> ReadDocument();
  const std::string& Error() const { return error_; }

  // One number token under the rules above; nothing when it does not parse.
  static std::optional<SaveValue> ParseNumber(std::string_view token);

 private:
  bool ReadValue(SaveValue& out, int depth);
  bool ReadTable(SaveValue& out, int depth);
  bool ReadList(SaveValue& out, int depth);
  bool ReadString(std::string& out);
  bool ReadEscape(std::string& out);
  bool ReadHex4(char32_t& out);
  bool ReadNumberToken(SaveValue& out);
  bool ReadWord(std::string_view word, SaveValue value, SaveValue& out);
  bool EnterContainer(int depth);
  void SkipWhiteSpace();
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  bool Fail(std::string_view why);

  std::string_view text_;
  int maxDepth_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace PLCore::SaveData
