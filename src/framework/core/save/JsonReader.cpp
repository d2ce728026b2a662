/*
 * Reads one JSON text into a SaveValue by recursive descent. ReadDocument starts ReadValue, which
 * picks a reader by the next character; tables and lists call ReadValue again, one level deeper.
 * The readers share pos_, and one that succeeds leaves it just past what it read, with white space
 * left to the caller. A failure travels up as false, and error_ keeps the first reason.
 */
#include "src/framework/core/save/JsonReader.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/FloatChars.hpp"
#include "src/framework/core/save/Utf8.hpp"

namespace PLCore::SaveData {

namespace {

// Marks where a number token ends, nothing more: "1-2" passes here as one token and is refused by
// ParseNumber.
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

template <class T>
std::optional<T> ParseWhole(std::string_view token) {
  T value{};
  // Floating-point text goes through the engine's reader, which the browser build needs.
  if constexpr (std::is_floating_point_v<T>) {
    if (!engine::ParseFloatChars(token, value)) return std::nullopt;
    return value;
  } else {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    // The whole token must be used up: for "12-3" from_chars stops at the '-', so ptr differs from
    // end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
  }
}

std::optional<SaveValue> ParseFraction(std::string_view token) {
  // For example, 1.0e39 is past float's limit of about 3.4e38 and comes back as a double.
  if (auto single = ParseWhole<float>(token)) return SaveValue(*single);
  // Out of float range: keep the value as a double rather than lose the whole text.
  if (auto wide = ParseWhole<double>(token)) return SaveValue(*wide);
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::optional<SaveValue> JsonReader::ParseNumber(std::string_view token) {
  // The '.' decides, not the value: "1.0" becomes a float, "1" an integer.
  if (token.find('.') != std::string_view::npos) return ParseFraction(token);
  // Nine characters cannot overflow int32_t, as the largest such number is 999999999.
  if (token.size() <= 9) {
    if (auto small = ParseWhole<int32_t>(token)) return SaveValue(*small);
    return std::nullopt;
  }
  auto wide = ParseWhole<int64_t>(token);
  if (!wide) return std::nullopt;
  constexpr int64_t kLargest32 = std::numeric_limits<int32_t>::max();
  // "2147483647" becomes an int32_t and "2147483648" an int64_t. The lower bound is -kLargest32,
  // so -2147483648 stays 64-bit too, as does a small number padded with zeros past 11 characters.
  if (token.size() <= 11 && *wide <= kLargest32 && *wide >= -kLargest32) return SaveValue(static_cast<int32_t>(*wide));
  return SaveValue(*wide);
}

std::optional<SaveValue> JsonReader::ReadDocument() {
  SaveValue value;
  SkipWhiteSpace();
  if (!ReadValue(value, 0)) return std::nullopt;
  SkipWhiteSpace();
  if (!AtEnd()) {
    Fail("unexpected text after the value");
    return std::nullopt;
  }
  return value;
}

// `depth` is the number of containers around this value, 0 at the top.
bool JsonReader::ReadValue(SaveValue& out, int depth) {
  if (AtEnd()) return Fail("value expected");
  const char c = Peek();
  if (c == '{') return ReadTable(out, depth);
  if (c == '[') return ReadList(out, depth);
  if (c == '"') {
    std::string text;
    if (!ReadString(text)) return false;
    out = SaveValue(std::move(text));
    return true;
  }
  // A '+' cannot start a value, though it may stand inside a number token.
  if (c == '-' || (c >= '0' && c <= '9')) return ReadNumberToken(out);
  if (c == 't') return ReadWord("true", SaveValue(true), out);
  if (c == 'f') return ReadWord("false", SaveValue(false), out);
  if (c == 'n') return ReadWord("null", SaveValue(), out);
  return Fail("value expected");
}

bool JsonReader::EnterContainer(int depth) {
  // With maxDepth_ 2, "[[1]]" is read, but the third bracket of "[[[1]]]" arrives with depth 2 and
  // fails. The limit also bounds how deep ReadValue can recurse.
  if (depth >= maxDepth_) return Fail(fmt::format("nested deeper than {} levels", maxDepth_));
  ++pos_;
  SkipWhiteSpace();
  return true;
}

bool JsonReader::ReadTable(SaveValue& out, int depth) {
  if (!EnterContainer(depth)) return false;
  SaveValue::Table table;
  if (!AtEnd() && Peek() == '}') {
    ++pos_;
    out = SaveValue(std::move(table));
    return true;
  }
  while (true) {
    std::string key;
    // Reached after a comma as well, so the trailing comma in {"a":1,} fails here.
    if (AtEnd() || Peek() != '"') return Fail("member name expected");
    if (!ReadString(key)) return false;
    SkipWhiteSpace();
    if (AtEnd() || Peek() != ':') return Fail("':' expected");
    ++pos_;
    SkipWhiteSpace();
    SaveValue item;
    if (!ReadValue(item, depth + 1)) return false;
    // A repeated name keeps the last value, as assigning into the table would.
    table.insert_or_assign(std::move(key), std::move(item));
    SkipWhiteSpace();
    if (AtEnd()) return Fail("'}' expected");
    if (Peek() == '}') break;
    if (Peek() != ',') return Fail("',' or '}' expected");
    ++pos_;
    SkipWhiteSpace();
  }
  ++pos_;
  out = SaveValue(std::move(table));
  return true;
}

bool JsonReader::ReadList(SaveValue& out, int depth) {
  if (!EnterContainer(depth)) return false;
  SaveValue::List list;
  if (!AtEnd() && Peek() == ']') {
    ++pos_;
    out = SaveValue(std::move(list));
    return true;
  }
  while (true) {
    SaveValue item;
    // After a comma a value must follow: in "[1,]" ReadValue meets the ']' and fails.
    if (!ReadValue(item, depth + 1)) return false;
    list.push_back(std::move(item));
    SkipWhiteSpace();
    if (AtEnd()) return Fail("']' expected");
    if (Peek() == ']') break;
    if (Peek() != ',') return Fail("',' or ']' expected");
    ++pos_;
    SkipWhiteSpace();
  }
  ++pos_;
  out = SaveValue(std::move(list));
  return true;
}

bool JsonReader::ReadString(std::string& out) {
  ++pos_;  // opening quote
  while (!AtEnd()) {
    const char c = text_[pos_];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Bytes that are not UTF-8 become U+FFFD here, not only when written: two
      // different damaged names could otherwise be written as one.
      Utf8::Append(out, Utf8::Next(text_, pos_));
      // Utf8::Next has moved pos_ already, so the single step below must be skipped.
      continue;
    }
    ++pos_;
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (!ReadEscape(out)) return false;
  }
  return Fail("unterminated string");
}

// Starts with pos_ just past the backslash. Single-letter escapes finish in the switch; 'u' goes
// on to the hex digits.
bool JsonReader::ReadEscape(std::string& out) {
  if (AtEnd()) return Fail("unterminated string");
  const char c = text_[pos_++];
  switch (c) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': break;
    default: return Fail("unknown escape");
  }
  char32_t unit = 0;
  if (!ReadHex4(unit)) return false;
  // The writer escapes characters past U+FFFF as UTF-16 pairs; join them again.
  if (IsHighSurrogate(unit) && text_.substr(pos_, 2) == "\\u") {
    const size_t afterHigh = pos_;
    pos_ += 2;
    char32_t low = 0;
    if (!ReadHex4(low)) return false;
    if (IsLowSurrogate(low)) {
      // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      Utf8::Append(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      return true;
    }
    // The second escape is not a low surrogate, so pos_ goes back to its backslash and ReadString
    // reads it as a character of its own.
    pos_ = afterHigh;
  }
  // A lone surrogate has no UTF-8 form: Append turns it into U+FFFD.
  Utf8::Append(out, unit);
  return true;
}

bool JsonReader::ReadHex4(char32_t& out) {
  // Relies on pos_ not being past the end, as the unsigned subtraction would wrap.
  if (text_.size() - pos_ < 4) return Fail("truncated \\u escape");
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexDigit(text_[pos_ + i]);
    if (digit < 0) return Fail("bad \\u escape");
    out = (out << 4) | static_cast<char32_t>(digit);
  }
  // Moves only once all four digits are good, so a bad escape is reported at the offset of its
  // first digit.
  pos_ += 4;
  return true;
}

bool JsonReader::ReadNumberToken(SaveValue& out) {
  const size_t start = pos_;
  while (!AtEnd() && IsNumberChar(Peek())) ++pos_;
  auto number = ParseNumber(text_.substr(start, pos_ - start));
  if (!number) {
    // Back to the start of the token, so that the error's offset shows where the number begins.
    pos_ = start;
    return Fail("unreadable number");
  }
  out = std::move(*number);
  return true;
}

bool JsonReader::ReadWord(std::string_view word, SaveValue value, SaveValue& out) {
  // Compares the word's length only: "truex" passes here, and the caller then fails on the 'x',
  // where it expects a separator or the end.
  if (text_.substr(pos_, word.size()) != word) return Fail("value expected");
  pos_ += word.size();
  out = std::move(value);
  return true;
}

void JsonReader::SkipWhiteSpace() {
  while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
}

bool JsonReader::Fail(std::string_view why) {
  // The inner reader fails first and knows the exact place, so later calls must not replace its
  // text. The offset is a byte index into text_, not a count of characters.
  if (error_.empty()) error_ = fmt::format("{} at offset {}", why, pos_);
  return false;
}

}  // namespace PLCore::SaveData
