#pragma once
// The "--size WxH" option of the commands that draw: width and height in pixels.
#include <cstdint>
#include <string>

namespace app {

struct PixelSize {
  int32_t width = 540;
  int32_t height = 960;
};

inline constexpr int32_t kMaxPixelSide = 16384;

// Reads "WxH" (e.g. "540x960"), each side 1..kMaxPixelSide; false with `error` set.
bool ParseSize(const std::string& text, PixelSize& out, std::string& error);

}  // namespace app
