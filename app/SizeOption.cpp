/*
 * Splits a text such as 540x960 at the first x or X and reads each half as a whole number within
 * the limits.
 */
#include "app/SizeOption.hpp"

#include <fmt/format.h>

#include <charconv>

namespace app {

namespace {

// The number has to fill [begin, end) exactly: in "540x960x2" the second half is "960x2", reading
// stops at the x, and the size is refused.
bool ParseSide(const std::string& text, std::size_t begin, std::size_t end, int32_t& out) {
  if (begin >= end) return false;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, out);
  return ec == std::errc() && ptr == text.data() + end && out >= 1 && out <= kMaxPixelSide;
}

}  // namespace

bool ParseSize(const std::string& text, PixelSize& out, std::string& error) {
  const std::size_t x = text.find_first_of("xX");
  PixelSize size;
  if (x == std::string::npos || !ParseSide(text, 0, x, size.width) || !ParseSide(text, x + 1, text.size(), size.height)) {
    error = fmt::format("--size expects WIDTHxHEIGHT in pixels (1..{} each), e.g. 540x960; got '{}'", kMaxPixelSide, text);
    return false;
  }
  // Copied only once both sides are good, so a refused text leaves the caller's size as it was.
  out = size;
  return true;
}

}  // namespace app
