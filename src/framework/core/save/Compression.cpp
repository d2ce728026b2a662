/*
 * Packs text with zlib and wraps the bytes as Base64, so the result can be stored as plain text;
 * unpacking runs the two steps in reverse. Both zlib helpers end their stream before they judge
 * the result, so a failure after a successful init does not leak it.
 */
#include "src/framework/core/save/Compression.hpp"

#include <zlib.h>

#include <array>

#include "src/framework/core/save/Base64.hpp"

namespace PLCore::Utils {

namespace {

// zlib's window bits: the largest window, plus 16 for a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;
// This is zlib's default level, spelled out because deflateInit2 requires the argument.
constexpr int kMemoryLevel = 8;

Bytef* Input(std::string_view bytes) {
  // zlib takes a non-const pointer but only reads the input.
  return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

std::optional<std::string> Gzip(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room for
  // the whole output.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = Input(bytes);
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// Accepts one or more concatenated gzip members, as gzip readers do.
std::optional<std::string> Gunzip(std::string_view bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return std::nullopt;
  stream.next_in = Input(bytes);
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  std::array<char, 16384> chunk;
  int result = Z_OK;
  while (true) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    out.append(chunk.data(), chunk.size() - stream.avail_out);
    // Checked after each chunk, so `out` grows at most 16384 bytes past the limit before the data
    // is refused.
    if (out.size() > Compression::MAX_DECOMPRESSED_SIZE) {
      result = Z_MEM_ERROR;
      break;
    }
    if (result == Z_STREAM_END) {
      // Input left after a member's end must begin another member: bytes that are not gzip make
      // the next inflate fail, and the whole text with it.
      if (stream.avail_in == 0) break;
      if (inflateReset(&stream) != Z_OK) break;
    } else if (stream.avail_in == 0 && stream.avail_out != 0) {
      // All input used and no stream end: the data is truncated.
      result = Z_DATA_ERROR;
      break;
    }
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> Compression::CompressStringGZip(std::string_view text) {
  auto packed = Gzip(text);
  if (!packed) return std::nullopt;
  return Base64::Encode(*packed);
}

std::optional<std::string> Compression::DecompressStringGZip(std::string_view text) {
  auto packed = Base64::Decode(text);
  if (!packed) return std::nullopt;
  return Gunzip(*packed);
}

}  // namespace PLCore::Utils
