/*
 * Turns bytes into Base64 text and back, three bytes to four symbols of six bits each. Both
 * directions gather a group in one integer, the first byte or symbol highest, and take it apart by
 * shifts. The decode table is built from the encoder's alphabet at compile time, so the two cannot
 * disagree.
 */
#include "src/framework/core/save/Base64.hpp"

#include <array>
#include <cstdint>

namespace PLCore::Utils {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotBase64 = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = kNotBase64;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kDecodeTable = MakeDecodeTable();

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 symbols.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  // One byte left over fills two symbols and needs two '='; two bytes fill three symbols and need
  // one.
  const size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
  if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
  out += kAlphabet[(group >> 18) & 63];
  out += kAlphabet[(group >> 12) & 63];
  out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
  out += '=';
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text)
    if (!IsWhiteSpace(c)) symbols += c;
  if (symbols.size() % 4 != 0) return std::nullopt;
  const size_t padding = symbols.ends_with("==") ? 2 : symbols.ends_with("=") ? 1 : 0;
  std::string out;
  out.reserve(symbols.size() / 4 * 3);
  for (size_t i = 0; i < symbols.size(); i += 4) {
    const bool lastGroup = i + 4 == symbols.size();
    const size_t padded = lastGroup ? padding : 0;
    uint32_t group = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = symbols[i + j];
      int8_t sextet = 0;
      if (c == '=') {
        // With one '=' of padding j must be 3, with two it may be 2 or 3. Before the last group
        // `padded` is 0, so an '=' there fails.
        if (j < 4 - padded) return std::nullopt;
      } else {
        sextet = kDecodeTable[static_cast<unsigned char>(c)];
        if (sextet == kNotBase64) return std::nullopt;
      }
      group = (group << 6) | static_cast<uint32_t>(sextet);
    }
    out += static_cast<char>((group >> 16) & 0xFF);
    // Each '=' means one byte fewer: "TQ==" has `padded` 2 and gives just 'M'.
    if (padded < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padded < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

}  // namespace PLCore::Utils
