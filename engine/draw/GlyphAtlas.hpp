#pragma once
// One coverage texture (a byte per texel) holding every glyph the UI has drawn, at
// each pixel size it was drawn at. Glyphs are rasterized on first use and packed in
// shelves; when the texture is full it starts over (generation() changes, and the
// frame's text is laid out again). A small white block in a corner lets plain
// rectangles share the texture with text, so most UI draws in one batch.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/draw/Font.hpp"

namespace engine {

class GlyphAtlas {
 public:
  // Larger sizes are drawn scaled up from this one.
  static constexpr int32_t kMaxPixelSize = 256;

  struct Glyph {
    int32_t index = 0;     // glyph index in its font
    float advance = 0;     // pixels
    Font::Box box;         // bitmap box relative to the pen on the baseline, y down
    Vec2 uvTopLeft;        // texture coordinates of the box's top-left ...
    Vec2 uvBottomRight;    // ... and bottom-right corners
  };

  explicit GlyphAtlas(int32_t size = 1024);

  // The glyph for `codepoint` of `font` (told apart from other fonts by `faceId`)
  // at `pixelSize` (clamped to 1..kMaxPixelSize). A code point the font lacks gives
  // the font's missing-glyph box. The reference lasts until the next call.
  const Glyph& Get(const Font& font, uint32_t faceId, int32_t pixelSize, uint32_t codepoint);

  int32_t size() const { return size_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Grows whenever pixels change, so a back end knows to upload them again.
  uint64_t version() const { return version_; }
  // Grows whenever the atlas starts over; glyphs from before are gone.
  uint32_t generation() const { return generation_; }
  // A texture coordinate inside the white block.
  Vec2 whiteUv() const;
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  static constexpr int32_t kPadding = 1;
  static constexpr int32_t kWhiteSize = 4;

  void Reset();
  // Finds room for a w x h box; false when the texture is full.
  bool Allocate(int32_t w, int32_t h, int32_t* x, int32_t* y);

  int32_t size_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int32_t shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint64_t version_ = 1;
  uint32_t generation_ = 0;
};

}  // namespace engine
