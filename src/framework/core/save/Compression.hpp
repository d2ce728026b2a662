#pragma once
// Text packed for the settings store: the UTF-8 bytes gzip-compressed, then as Base64 text.
#include <optional>
#include <string>
#include <string_view>

namespace PLCore::Utils {

class Compression {
 public:
  // Largest text DecompressStringGZip gives back; a bigger one is refused so a
  // small hostile value cannot expand into gigabytes.
  static constexpr size_t MAX_DECOMPRESSED_SIZE = 32u << 20;

  // Nothing only when zlib itself fails (out of memory).
  static std::optional<std::string> CompressStringGZip(std::string_view text);
  // Nothing when `text` is not Base64 of complete gzip data, or unpacks past MAX_DECOMPRESSED_SIZE.
  static std::optional<std::string> DecompressStringGZip(std::string_view text);
};

}  // namespace PLCore::Utils
