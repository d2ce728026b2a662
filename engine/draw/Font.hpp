#pragma once
// A TrueType font face read from a file (stb_truetype): metrics, glyph lookup,
// advances, kerning and glyph rasterizing at a pixel size (the em square's height).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font {
 public:
  // Vertical metrics in pixels at one size; descent is negative (below the baseline).
  struct Metrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
  };
  // A glyph's bitmap box relative to the pen on the baseline, y growing downwards.
  struct Box {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
  };

  // Null with `error` set when the file cannot be read or is not a font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
  static std::unique_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float ScaleForPixelSize(float pixelSize) const;
  Metrics MetricsAt(float pixelSize) const;
  // 0 (the font's "missing" glyph) when the font has no glyph for the code point.
  int32_t GlyphIndex(uint32_t codepoint) const;
  float Advance(int32_t glyph, float scale) const;
  float Kerning(int32_t left, int32_t right, float scale) const;
  Box GlyphBox(int32_t glyph, float scale) const;
  // Writes the glyph's coverage into `out` (box.width() x box.height(), `stride` bytes a row).
  void Rasterize(int32_t glyph, float scale, uint8_t* out, int32_t width, int32_t height, int32_t stride) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
