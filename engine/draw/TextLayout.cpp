/*
 * Lays out a label's text in a box and appends its glyphs as textured triangles. Lay() first has
 * Collect() read the styled characters and measure their atlas glyphs into items_, then has
 * BreakLines() cut those into lines_. Emit() places each line by the alignment and hands one quad
 * per visible glyph to the Build() overload in use. Lines are index ranges into items_, so the two
 * belong together and are replaced by the next layout that has text to lay.
 */
#include "engine/draw/TextLayout.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sideways shift per pixel of height above the baseline: a corner 20 pixels up moves by 4.
constexpr float kItalicSlant = 0.2f;
// The atlas starts over at most this often within one label before giving up on it.
constexpr int kMaxAttempts = 2;

bool IsBreakSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

// The size glyphs are rasterized at, and how much they are stretched when drawn.
struct SizePlan {
  int32_t raster = 1;
  float scale = 1;
};

// Splits a font size into a whole raster size and the stretch that makes up the difference. Size
// 20 at 1.5 pixels per unit gives raster 30 and scale 1; with a separate raster density of 2 and a
// drawn density of 1 it gives raster 40 and scale 0.5, if the atlas limit allows 40.
SizePlan PlanSize(int32_t fontSize, const TextBox& box) {
  const float rasterPpu = box.rasterPixelsPerUnit > 0 ? box.rasterPixelsPerUnit : box.pixelsPerUnit;
  // The floor of one pixel keeps the raster size from becoming 0, which the division below could
  // not take.
  const float wanted = std::max(static_cast<float>(fontSize) * rasterPpu, 1.0f);
  SizePlan plan;
  plan.raster = static_cast<int32_t>(std::lround(std::min(wanted, static_cast<float>(GlyphAtlas::kMaxPixelSize))));
  const float drawn = static_cast<float>(fontSize) * box.pixelsPerUnit;
  const float exact = std::max(drawn, 0.0f) / static_cast<float>(plan.raster);
  // Close enough to the raster size counts as unstretched, so the glyphs snap to pixels.
  plan.scale = std::fabs(exact - 1.0f) < 1e-3f ? 1.0f : exact;
  return plan;
}

}  // namespace

// The count includes trailing spaces, the width does not. The index is not checked, so it must
// name an existing line.
TextLayout::LineInfo TextLayout::line(std::size_t i) const {
  const Line& l = lines_[i];
  return {l.end - l.begin, l.width};
}

// Returns false when the atlas started over during the pass, because items collected before that
// hold texture coordinates of glyphs that are no longer there.
bool TextLayout::Collect(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas) {
  items_.clear();
  const uint32_t generation = atlas.generation();
  TextStyle base;
  base.bold = params.bold;
  base.size = params.fontSize;
  RichTextReader reader(params.text, params.richText, base);
  uint32_t cp = 0;
  TextStyle style;
  while (reader.Next(&cp, &style)) {
    // Dropped so that "\r\n" makes a single line break.
    if (cp == '\r') continue;
    Item item;
    item.codepoint = cp;
    const FontLibrary::Face face = style.bold ? FontLibrary::Bold : FontLibrary::Regular;
    const Font& font = fonts.font(face);
    item.faceId = fonts.faceId(face);
    const SizePlan plan = PlanSize(style.size, box);
    item.pixelSize = plan.raster;
    item.scale = plan.scale;
    const Font::Metrics m = font.MetricsAt(static_cast<float>(item.pixelSize));
    item.ascent = m.ascent * item.scale;
    item.descent = m.descent * item.scale;
    item.lineHeight = m.lineHeight() * item.scale;
    // A tag's alpha is multiplied by the label's, so fading the label fades its coloured words
    // too: 0.5 in both gives 0.25.
    item.color = style.hasColor ? Color{style.color.r, style.color.g, style.color.b, style.color.a * params.color.a}
                                : params.color;
    item.italic = style.italic;
    // A newline stays in items_ without a glyph, since BreakLines() looks for it there.
    if (cp != '\n') {
      // A tab borrows the glyph and advance of a space, while its code point still marks it as a
      // place to break.
      item.glyph = atlas.Get(font, item.faceId, item.pixelSize, cp == '\t' ? ' ' : cp);
      item.advance = item.glyph.advance * item.scale;
      if (!items_.empty()) {
        const Item& prev = items_.back();
        // A kerning value belongs to a pair in one face at one size, so there is none across a
        // style change or a line break.
        if (prev.faceId == item.faceId && prev.pixelSize == item.pixelSize && prev.codepoint != '\n')
          item.kern = font.Kerning(prev.glyph.index, item.glyph.index,
                                   font.ScaleForPixelSize(static_cast<float>(item.pixelSize))) * item.scale;
      }
    }
    items_.push_back(item);
  }
  return atlas.generation() == generation;
}

// Measures the items from begin up to, but not including, end. The width stops at the last
// character that is not a space or tab, so trailing blanks do not shift centred or right-aligned
// text.
void TextLayout::CloseLine(std::size_t begin, std::size_t end, float emptyAscent, float emptyDescent, float emptyHeight) {
  Line line;
  line.begin = begin;
  line.end = end;
  float x = 0, inked = 0;
  bool any = false;
  for (std::size_t i = begin; i < end; ++i) {
    const Item& it = items_[i];
    // The first item's kerning refers to a character that is not on this line. BreakLines() and
    // Emit() skip it too, which keeps the measured width and the drawn pen in step.
    x += (i == begin ? 0 : it.kern) + it.advance;
    if (!IsBreakSpace(it.codepoint)) inked = x;
    line.ascent = any ? std::max(line.ascent, it.ascent) : it.ascent;
    line.descent = any ? std::min(line.descent, it.descent) : it.descent;
    line.height = any ? std::max(line.height, it.lineHeight) : it.lineHeight;
    any = true;
  }
  // A blank line has no items to measure, so it takes the height of the label's base style.
  if (!any) {
    line.ascent = emptyAscent;
    line.descent = emptyDescent;
    line.height = emptyHeight;
  }
  line.width = inked;
  lines_.push_back(line);
}

// Fills lines greedily; a maxWidth of 0 or less turns wrapping off. With characters 10 wide and a
// limit of 50, "abc defg" reaches 60 at 'e', so the line closes at the space and the next one
// starts at 'd'.
void TextLayout::BreakLines(float maxWidth, float emptyAscent, float emptyDescent, float emptyHeight) {
  lines_.clear();
  const bool wrap = maxWidth > 0;
  std::size_t start = 0;
  std::size_t lastSpace = 0;
  bool haveSpace = false;
  float x = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.codepoint == '\n') {
      CloseLine(start, i, emptyAscent, emptyDescent, emptyHeight);
      start = i + 1;
      haveSpace = false;
      x = 0;
      continue;
    }
    const float step = (i == start ? 0 : it.kern) + it.advance;
    // A small slack keeps text that was measured to fit exactly on one line.
    if (wrap && !IsBreakSpace(it.codepoint) && i > start && x + step > maxWidth + 0.01f) {
      // The space broken at belongs to neither line. Without one, the break falls right before
      // item i; as i > start here, a line keeps at least one character even in a box narrower than
      // it.
      const std::size_t next = haveSpace ? lastSpace + 1 : i;
      CloseLine(start, haveSpace ? lastSpace : i, emptyAscent, emptyDescent, emptyHeight);
      start = next;
      haveSpace = false;
      x = 0;
      // The part of the word already passed moves to the new line, so its width is summed afresh.
      // It holds no space, as lastSpace was the latest one.
      for (std::size_t j = start; j < i; ++j) x += (j == start ? 0 : items_[j].kern) + items_[j].advance;
      x += (i == start ? 0 : it.kern) + it.advance;
      continue;
    }
    if (IsBreakSpace(it.codepoint)) {
      lastSpace = i;
      haveSpace = true;
    }
    x += step;
  }
  // Runs even when no items are left, so "a\n" gives two lines, the second empty.
  CloseLine(start, items_.size(), emptyAscent, emptyDescent, emptyHeight);
}

// Calls quad with the corners in the order top left, bottom left, bottom right, top right, which
// both Build() overloads rely on.
template <class Quad>
void TextLayout::Emit(const TextParams& params, const TextBox& box, Quad quad) const {
  float blockHeight = 0;
  for (const Line& l : lines_) blockHeight += l.height;
  const float hShare = HorizontalShare(params.alignment);
  const float vShare = VerticalShare(params.alignment);
  const bool upright = box.xAxis == Vec2{1, 0} && box.yAxis == Vec2{0, 1};
  // Box coordinates: x to the right from the left edge, y down from the top edge.
  auto toScreen = [&](float x, float yDown) { return box.origin + box.xAxis * x + box.yAxis * (box.height - yDown); };

  // A share of 1 puts the block at the top. In a box 100 high, a block of 40 with share 0.5 starts
  // at 30; a block taller than the box gives a negative start and sticks out.
  float lineTop = (box.height - blockHeight) * (1.0f - vShare);
  for (const Line& l : lines_) {
    float baseline = lineTop + l.ascent;
    float pen = (box.width - l.width) * hShare;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const Item& it = items_[i];
      pen += i == l.begin ? 0 : it.kern;
      const Font::Box& gb = it.glyph.box;
      // Glyphs without an area, such as spaces, only move the pen.
      if (gb.width() > 0 && gb.height() > 0) {
        Vec2 penScreen = toScreen(pen, baseline);
        // Unrotated, unstretched glyphs start on whole pixels so that they stay sharp. Only this
        // copy is rounded, not pen itself, so rounding errors do not add up along the line.
        if (upright && it.scale == 1.0f) penScreen = {std::round(penScreen.x), std::round(penScreen.y)};
        // Corners relative to the pen, in box axes (y down).
        const float x0 = static_cast<float>(gb.x0) * it.scale, x1 = static_cast<float>(gb.x1) * it.scale;
        const float y0 = static_cast<float>(gb.y0) * it.scale, y1 = static_cast<float>(gb.y1) * it.scale;
        // y counts downwards from the baseline, so a top at -20 shifts by 4 and a bottom at 5
        // shifts by -1.
        const float slantTop = it.italic ? -y0 * kItalicSlant : 0, slantBottom = it.italic ? -y1 * kItalicSlant : 0;
        auto corner = [&](float x, float yDown, float slant) {
          return penScreen + box.xAxis * (x + slant) - box.yAxis * yDown;
        };
        const UiVertex tl{corner(x0, y0, slantTop), it.glyph.uvTopLeft, it.color};
        const UiVertex tr{corner(x1, y0, slantTop), {it.glyph.uvBottomRight.x, it.glyph.uvTopLeft.y}, it.color};
        const UiVertex bl{corner(x0, y1, slantBottom), {it.glyph.uvTopLeft.x, it.glyph.uvBottomRight.y}, it.color};
        const UiVertex br{corner(x1, y1, slantBottom), it.glyph.uvBottomRight, it.color};
        quad(tl, bl, br, tr);
      }
      pen += it.advance;
    }
    lineTop += l.height;
  }
}

// Returns false with no lines when there is no font or no text; the Build() overloads then append
// nothing.
bool TextLayout::Lay(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas) {
  lines_.clear();
  if (!fonts.loaded() || params.text.empty()) return false;
  // A glyph that did not fit made the atlas start over: the glyphs met before it are gone, so collect again.
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt)
    if (Collect(params, box, fonts, atlas)) break;
  const Font& regular = fonts.font(params.bold ? FontLibrary::Bold : FontLibrary::Regular);
  const SizePlan plan = PlanSize(params.fontSize, box);
  const Font::Metrics m = regular.MetricsAt(static_cast<float>(plan.raster));
  BreakLines(box.width, m.ascent * plan.scale, m.descent * plan.scale, m.lineHeight() * plan.scale);
  return true;
}

void TextLayout::Build(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas,
                       std::vector<UiVertex>& out) {
  if (!Lay(params, box, fonts, atlas)) return;
  Emit(params, box, [&](const UiVertex& tl, const UiVertex& bl, const UiVertex& br, const UiVertex& tr) {
    out.insert(out.end(), {tl, bl, br, tl, br, tr});
  });
}

// Indices start from the vertices already present, so several labels can share one pair of
// buffers.
void TextLayout::Build(const TextParams& params, const TextBox& box, const FontLibrary& fonts, GlyphAtlas& atlas,
                       std::vector<UiVertex>& vertices, std::vector<uint32_t>& indices) {
  if (!Lay(params, box, fonts, atlas)) return;
  Emit(params, box, [&](const UiVertex& tl, const UiVertex& bl, const UiVertex& br, const UiVertex& tr) {
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {tl, bl, br, tr});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  });
}

}  // namespace engine
