#pragma once
// Stable hash of state and layer names: 32-bit FNV-1a over the UTF-8 bytes, read as a
// signed 32-bit integer. The same name gives the same value on every platform and in
// every run, so hashes may be cached in fields and compared with the state info.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int32_t AnimatorStringToHash(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

}  // namespace engine
