#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top down (as in image files).
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes

  // Resizes to w x h, reusing the buffer; the contents are undefined.
  void Resize(int32_t w, int32_t h);
  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x, row y counted from the top (no bounds check beyond an assert).
  std::array<uint8_t, 4> At(int32_t x, int32_t y) const;
  // The same with y counted from the bottom, as screen positions are.
  std::array<uint8_t, 4> AtScreen(int32_t x, int32_t yFromBottom) const { return At(x, height - 1 - yFromBottom); }
  void Set(int32_t x, int32_t y, std::array<uint8_t, 4> rgba);
};

}  // namespace engine
