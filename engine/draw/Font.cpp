/*
 * Keeps stb_truetype behind Impl, so callers never see its types. Load reads the whole file into
 * memory and passes the bytes to FromBytes, the one place that constructs a Font, so the other
 * methods can rely on an initialised info. Glyph calls take a glyph index and a scale, which
 * callers get first from GlyphIndex and ScaleForPixelSize.
 */
#include "engine/draw/Font.hpp"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {

struct Font::Impl {
  // info keeps a pointer into this buffer instead of a copy, so the bytes must stay alive and
  // unchanged as long as info is used.
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  // In unscaled font units; MetricsAt turns them into pixels.
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("cannot open font {}", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto font = FromBytes(std::move(bytes), &why);
  if (!font && error) *error = fmt::format("font {}: {}", path, why);
  return font;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  // stb_truetype trusts the offsets it reads; refuse what is too short to hold a font table directory.
  const int offset = impl->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

float Font::ScaleForPixelSize(float pixelSize) const {
  // Fits the em square, not ascent minus descent, to pixelSize: with 1000 units per em, size 20
  // gives 0.02.
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
}

Font::Metrics Font::MetricsAt(float pixelSize) const {
  const float s = ScaleForPixelSize(pixelSize);
  return {static_cast<float>(impl_->ascent) * s, static_cast<float>(impl_->descent) * s,
          static_cast<float>(impl_->lineGap) * s};
}

int32_t Font::GlyphIndex(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

float Font::Advance(int32_t glyph, float scale) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  return static_cast<float>(advance) * scale;
}

float Font::Kerning(int32_t left, int32_t right, float scale) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * scale;
}

Font::Box Font::GlyphBox(int32_t glyph, float scale) const {
  Box b;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &b.x0, &b.y0, &b.x1, &b.y1);
  return b;
}

void Font::Rasterize(int32_t glyph, float scale, uint8_t* out, int32_t width, int32_t height, int32_t stride) const {
  stbtt_MakeGlyphBitmap(&impl_->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace engine
