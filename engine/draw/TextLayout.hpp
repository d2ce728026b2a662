#pragma once
// Lays a label's text out in its rectangle and turns it into glyph quads: words
// wrap at spaces to the rectangle's width (a word longer than a line is cut),
// "\n" starts a new line, lines are placed by the alignment's horizontal share and
// the block by its vertical share; text taller than the box overflows it. Font
// sizes are canvas units, turned into pixels by the box's scale. Glyphs of upright,
// unstretched text land on whole pixels so they stay sharp. Steady use allocates
// nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/draw/DrawData.hpp"
#include "engine/draw/FontLibrary.hpp"
#include "engine/draw/GlyphAtlas.hpp"
#include "engine/draw/RichText.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {

// Where a label's rectangle is on screen.
struct TextBox {
  Vec2 origin;               // lower-left corner, screen pixels
  Vec2 xAxis{1, 0};          // unit vector along the width on screen
  Vec2 yAxis{0, 1};          // unit vector along the height on screen
  float width = 0, height = 0;  // pixels
  float pixelsPerUnit = 1;   // screen pixels per unit of the label's own rect
  // Pixels per unit that glyphs are rasterized at (the canvas's scale): a label
  // scaled by its transform draws those glyphs stretched instead of filling the
  // atlas with a size per animation frame. 0: the same as pixelsPerUnit.
  float rasterPixelsPerUnit = 0;
};

struct TextParams {
  std::string_view text;
  int32_t fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool bold = false;
  Color color = Color::White();
};

class TextLayout {
 public:
  struct LineInfo {
    std::size_t glyphs = 0;  // characters on the line, spaces included
    float width = 0;         // pixels, trailing spaces left out
  };

  // Appends the text's quads (two triangles each, sampling `atlas`) to `out`.
  void Build(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas,
             std::vector<UiVertex>& out);
  // The same quads as four vertices each (top-left, bottom-left, bottom-right,
  // top-right) appended to `vertices`, and their triangles' indices to `indices`.
  void Build(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas,
             std::vector<UiVertex>& vertices, std::vector<uint32_t>& indices);
  // The lines of the last Build.
  std::size_t lineCount() const { return lines_.size(); }
  LineInfo line(std::size_t i) const;

 private:
  struct Item {
    uint32_t codepoint = 0;
    GlyphAtlas::Glyph glyph;
    uint32_t faceId = 0;
    int32_t pixelSize = 0;
    float scale = 1;    // drawn size over rasterized size (sizes past the atlas's largest)
    float kern = 0;     // adjustment before this glyph, pixels
    float advance = 0;  // pixels
    float ascent = 0, descent = 0, lineHeight = 0;
    Color color;
    bool italic = false;
  };
  struct Line {
    std::size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0, ascent = 0, descent = 0, height = 0;
  };

  bool Collect(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas);
  void BreakLines(float maxWidth, float emptyAscent, float emptyDescent, float emptyHeight);
  void CloseLine(std::size_t begin, std::size_t end, float emptyAscent, float emptyDescent, float emptyHeight);
  bool Lay(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas);
  // Calls quad(topLeft, bottomLeft, bottomRight, topRight) for each glyph that shows.
  template <class Quad>
  void Emit(const TextParams& params, const TextBox& box, Quad quad) const;

  std::vector<Item> items_;
  std::vector<Line> lines_;
};

}  // namespace engine
