/*
 * Turns a map of settings into lines of text and back. EncodeSettingsText writes a header and one
 * line per entry; DecodeSettingsText checks the header, then splits each line and hands the parts
 * to Unescape and ParseValue. Keys and texts have their own newlines and '=' escaped, which is why
 * the raw characters can serve as separators. A line that fails to parse costs only that entry,
 * while a wrong header rejects the whole text.
 */
#include "engine/web/SettingsText.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// Decoding compares this with the entire first line, so changing it makes texts stored earlier
// unreadable.
constexpr std::string_view kHeader = "hospital-settings 1";
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Indexed by the SettingValue alternative: int32_t, float, text.
constexpr char kTypeLetters[] = "ifs";

// std::bit_cast is missing from the browser toolchain's standard library.
uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool NeedsEscape(unsigned char c) { return c < 0x20 || c > 0x7E || c == '%' || c == '='; }

void AppendEscaped(std::string_view text, std::string& out) {
  for (char ch : text) {
    // Where char is signed, a byte such as 0xE9 is negative and c >> 4 would index before
    // kHexDigits. As unsigned it gives E and 9, written as %E9.
    const auto c = static_cast<unsigned char>(ch);
    if (!NeedsEscape(c)) {
      out.push_back(ch);
      continue;
    }
    out.push_back('%');
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 0xF]);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must be present: in "%41" i + 2 is 2, below the size of 3, while a trailing "%4"
    // is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  // Eleven characters is the length of "-2147483648"; the cap also keeps the int64_t sum below
  // from overflowing.
  if (text.empty() || text.size() > 11) return std::nullopt;
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) i = 1;
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  // The sign is applied before the range check, because 2147483648 is out of range for int32_t but
  // its negative is INT32_MIN.
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<float> ParseFloatBits(std::string_view text) {
  // Exactly eight digits make up the 32 bits, leading zeros included: "3F800000" reads as 1.0f.
  if (text.size() != 8) return std::nullopt;
  uint32_t bits = 0;
  for (char c : text) {
    const int v = HexValue(c);
    if (v < 0) return std::nullopt;
    bits = bits * 16 + static_cast<uint32_t>(v);
  }
  return FloatFromBits(bits);
}

std::optional<SettingValue> ParseValue(char type, std::string_view text) {
  switch (type) {
    case 'i':
      if (auto v = ParseInt(text)) return SettingValue(*v);
      return std::nullopt;
    case 'f':
      if (auto v = ParseFloatBits(text)) return SettingValue(*v);
      return std::nullopt;
    case 's':
      if (auto v = Unescape(text)) return SettingValue(std::move(*v));
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

void EncodeSettingsText(const SettingsMap& values, std::string& out) {
  out.clear();
  out.append(kHeader);
  out.push_back('\n');
  for (const auto& [key, value] : values) {
    // The variant's index picks the letter, so the order of kTypeLetters and the cases in
    // ParseValue must change together with SettingValue.
    out.push_back(kTypeLetters[value.index()]);
    AppendEscaped(key, out);
    out.push_back('=');
    if (const auto* i = std::get_if<int32_t>(&value))
      fmt::format_to(std::back_inserter(out), "{}", *i);
    else if (const auto* f = std::get_if<float>(&value))
      fmt::format_to(std::back_inserter(out), "{:08X}", FloatBits(*f));
    else
      AppendEscaped(std::get<std::string>(value), out);
    out.push_back('\n');
  }
}

bool DecodeSettingsText(std::string_view text, SettingsMap& out, std::vector<std::string>& problems) {
  out.clear();
  const std::size_t headerEnd = text.find('\n');
  // Without a newline headerEnd is npos and the whole text is compared, so a bare header passes
  // and counts as an empty store.
  if (text.substr(0, headerEnd) != kHeader) return false;
  if (headerEnd == std::string_view::npos) return true;
  std::size_t lineNumber = 1;
  for (std::size_t at = headerEnd + 1; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    std::optional<std::string> key;
    std::optional<SettingValue> value;
    if (equals != std::string_view::npos) {
      // The first '=' is the separator, since one inside a key is stored as %3D. For a line
      // starting with '=' the length wraps round and takes the rest as key, but ParseValue then
      // refuses '=' as a type.
      key = Unescape(line.substr(1, equals - 1));
      value = ParseValue(line[0], line.substr(equals + 1));
    }
    if (!key || key->empty() || !value) {
      problems.push_back(fmt::format("line {} is not a setting: '{}'", lineNumber, line.substr(0, 80)));
      continue;
    }
    // When a key appears twice, the later line wins.
    out.insert_or_assign(std::move(*key), std::move(*value));
  }
  return true;
}

}  // namespace engine
