/*
 * Caches rasterized glyphs in one square texture. Get answers from the map when it can; otherwise
 * it measures the glyph, has Allocate reserve a spot, rasterizes into pixels_ and stores the
 * entry. Reset clears pixels and map together, so texture coordinates handed out before it no
 * longer match the picture.
 */
#include "engine/draw/GlyphAtlas.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas(int32_t size) : size_(std::max(size, 64)) {
  pixels_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
  Reset();
  // Takes back the increment made by Reset, so construction does not count as starting over.
  generation_ = 0;
}

void GlyphAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  glyphs_.clear();
  for (int32_t y = 0; y < kWhiteSize; ++y)
    std::memset(&pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_)], 255, kWhiteSize);
  // The first shelf starts right of the white block.
  shelfX_ = kWhiteSize + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kWhiteSize;
  ++version_;
  ++generation_;
}

Vec2 GlyphAtlas::whiteUv() const {
  const float c = static_cast<float>(kWhiteSize) * 0.5f / static_cast<float>(size_);
  return {c, c};
}

bool GlyphAtlas::Allocate(int32_t w, int32_t h, int32_t* x, int32_t* y) {
  if (w + kPadding > size_ || h + kPadding > size_) return false;
  if (shelfX_ + w + kPadding > size_) {
    // A shelf is as tall as its tallest box, known only once it is closed, so the next one starts
    // below that height plus the padding.
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > size_) return false;
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, uint32_t faceId, int32_t pixelSize, uint32_t codepoint) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Face from bit 56, size from bit 32, code point below: face 1, size 16, 'A' gives
  // 0x0100001000000041.
  const uint64_t key = (static_cast<uint64_t>(faceId & 0xFFu) << 56) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  const float scale = font.ScaleForPixelSize(static_cast<float>(pixelSize));
  g.index = font.GlyphIndex(codepoint);
  g.advance = font.Advance(g.index, scale);
  g.box = font.GlyphBox(g.index, scale);
  const int32_t w = g.box.width(), h = g.box.height();
  // Blank glyphs such as a space take no room and leave version_ alone, but are still cached for
  // their advance.
  if (w > 0 && h > 0) {
    int32_t x = 0, y = 0;
    if (!Allocate(w, h, &x, &y)) {
      Reset();
      Allocate(w, h, &x, &y);
    }
    font.Rasterize(g.index, scale, &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x)],
                   w, h, size_);
    const float inv = 1.0f / static_cast<float>(size_);
    g.uvTopLeft = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    g.uvBottomRight = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    ++version_;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
