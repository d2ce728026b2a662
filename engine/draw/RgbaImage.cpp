/*
 * Sizes an in-memory picture and reads or writes single pixels in it, each being four consecutive
 * bytes.
 */
#include "engine/draw/RgbaImage.hpp"

#include <cassert>
#include <cstddef>

namespace engine {

void RgbaImage::Resize(int32_t w, int32_t h) {
  // Negative sizes become 0; otherwise the casts below would turn them into huge counts.
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

std::array<uint8_t, 4> RgbaImage::At(int32_t x, int32_t y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RgbaImage::Set(int32_t x, int32_t y, std::array<uint8_t, 4> rgba) {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  for (int c = 0; c < 4; ++c) pixels[i + static_cast<std::size_t>(c)] = rgba[static_cast<std::size_t>(c)];
}

}  // namespace engine
