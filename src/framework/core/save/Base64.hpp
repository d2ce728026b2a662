#pragma once
// Base64 text of bytes (the standard alphabet with '=' padding).
#include <optional>
#include <string>
#include <string_view>

namespace PLCore::Utils {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // The bytes of `text`, or nothing when it is not Base64. White space is skipped;
  // the rest must be whole groups of four with '=' only as the final padding.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace PLCore::Utils
