#include "src/framework/core/save/JsonWriter.hpp"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/FloatChars.hpp"
#include "src/framework/core/save/Utf8.hpp"

namespace PLCore::SaveData {

namespace {

// Room the writer reserves before it starts, enough for a typical bucket.
constexpr size_t kInitialCapacity = 2000;

template <class Int>
void AppendInteger(std::string& out, Int value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void AppendUnit(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void AppendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c >= 32 && c <= 126) {
    out += static_cast<char>(c);
  } else if (c > 0xFFFF) {
    // Escapes hold UTF-16 units, so characters past U+FFFF take a surrogate pair.
    const char32_t offset = c - 0x10000;
    AppendUnit(out, 0xD800 + (offset >> 10));
    AppendUnit(out, 0xDC00 + (offset & 0x3FF));
  } else {
    AppendUnit(out, c);
  }
}

}  // namespace

JsonWriter::JsonWriter(int maxDepth) : maxDepth_(maxDepth) { out_.reserve(kInitialCapacity); }

bool JsonWriter::WriteValue(const SaveValue& value, int depth) {
  return std::visit(
      [&](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out_ += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out_ += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
          // Exact digits: a 64-bit value passed through a double would lose its low digits.
          AppendInteger(out_, v);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          AppendNumber(out_, static_cast<double>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
          AppendString(out_, v);
        } else if constexpr (std::is_same_v<T, SaveValue::List>) {
          return WriteList(v, depth);
        } else {
          return WriteTable(v, depth);
        }
        return true;
      },
      value.Get());
}

bool JsonWriter::WriteList(const SaveValue::List& list, int depth) {
  if (depth >= maxDepth_) return false;
  out_ += '[';
  bool first = true;
  for (const SaveValue& item : list) {
    if (!first) out_ += ',';
    first = false;
    if (!WriteValue(item, depth + 1)) return false;
  }
  out_ += ']';
  return true;
}

bool JsonWriter::WriteTable(const SaveValue::Table& table, int depth) {
  if (depth >= maxDepth_) return false;
  out_ += '{';
  bool first = true;
  for (const auto& [key, item] : table) {
    if (!first) out_ += ',';
    first = false;
    AppendString(out_, key);
    out_ += ':';
    if (!WriteValue(item, depth + 1)) return false;
  }
  out_ += '}';
  return true;
}

void JsonWriter::AppendNumber(std::string& out, double value) {
  // JSON has no form for these; null reads back as "no value" instead of breaking the bucket.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // "-0" would read back as the integer 0; with a '.' it stays a signed float zero.
  if (value == 0.0 && std::signbit(value)) {
    out += "-0.0";
    return;
  }
  char buffer[40];
  char* end = engine::ShortestChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  const size_t e = scientific.find('e');
  int exponent = 0;
  const char* exponentText = scientific.data() + e + 1;
  if (*exponentText == '+') ++exponentText;
  std::from_chars(exponentText, end, exponent);
  if (exponent > -5 && exponent < 15) {
    char* fixedEnd = engine::ShortestChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, fixedEnd);
    return;
  }
  const std::string_view mantissa = scientific.substr(0, e);
  out += mantissa;
  // Without a '.' the reader would take "1E+20" for an integer and fail on it.
  if (mantissa.find('.') == std::string_view::npos) out += ".0";
  out += 'E';
  out += scientific.substr(e + 1);
}

void JsonWriter::AppendString(std::string& out, std::string_view text) {
  out += '"';
  size_t pos = 0;
  while (pos < text.size()) AppendEscaped(out, Utf8::Next(text, pos));
  out += '"';
}

}  // namespace PLCore::SaveData
