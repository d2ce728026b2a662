#pragma once
// 64-bit integers and flags in the engine's settings store, which itself keeps only
// 32-bit integers, floats and text. A long is kept as its base-10 text ("-30"),
// always with "-" and without group separators whatever the culture; a flag as the
// integer 1 or 0.
#include <cstdint>
#include <optional>
#include <string_view>

namespace PLGameplay {

class SettingsStoreExtension {
 public:
  // `defaultValue` when the key holds no text or an empty one; 0 when the text is not
  // a 64-bit decimal integer (surrounding white space and one leading sign allowed).
  static int64_t GetLong(std::string_view key, int64_t defaultValue);
  static void SetLong(std::string_view key, int64_t value);
  // Only a stored 1 reads as true; a missing key reads as `defaultValue`.
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);

  // The stored-text reading rule on its own: the value, or none when `text` does not parse.
  static std::optional<int64_t> ParseLong(std::string_view text);
};

}  // namespace PLGameplay
