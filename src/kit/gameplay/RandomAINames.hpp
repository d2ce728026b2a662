#pragma once
// The built-in display names of computer players: 253 entries in ten groups
// (masculine names in Latin script, Chinese, Japanese and Korean, playful
// nicknames, then the same five kinds of feminine names and nicknames).
#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kRandomAINameCount = 253;
// Entries per group, in table order.
inline constexpr std::array<std::size_t, 10> kRandomAINameGroupSizes = {62, 20, 11, 10, 24, 61, 20, 11, 10, 24};

const std::array<std::string_view, kRandomAINameCount>& RandomAINameTable();
