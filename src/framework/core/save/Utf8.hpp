#pragma once
// UTF-8 steps shared by the JSON reader and writer: save texts are UTF-8 in
// memory while the stored JSON escapes everything outside printable ASCII.
#include <cstddef>
#include <string>
#include <string_view>

namespace PLCore::SaveData::Utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// Appends the UTF-8 bytes of `codePoint` (surrogates and values past U+10FFFF become U+FFFD).
void Append(std::string& out, char32_t codePoint);

// Decodes the code point starting at `pos` and advances `pos` past it. A byte that
// does not start a well-formed sequence yields U+FFFD and advances by one.
char32_t Next(std::string_view text, size_t& pos);

}  // namespace PLCore::SaveData::Utf8
