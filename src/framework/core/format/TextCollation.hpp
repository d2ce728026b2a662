#pragma once
// Text order of the current culture: std::collate of the culture's locale. When
// that locale is not installed the order falls back to comparing the UTF-8 bytes,
// which is code point order (uppercase before lowercase, "Zoe" before "anna").
#include <string_view>

namespace PLCore::Format {

// Negative when `a` sorts before `b`, 0 when they are equal in that order, positive after.
int CompareText(std::string_view a, std::string_view b);

// True when the current culture's own locale orders texts (false: byte fallback).
bool TextOrderUsesLocale();

}  // namespace PLCore::Format
