#include "engine/draw/UiDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/draw/ImageFill.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

// A rect on screen: the lower-left corner and the edges along its width and height.
struct ScreenQuad {
  Vec2 origin, across, up;
  Vec2 At(Vec2 f) const { return origin + across * f.x + up * f.y; }
  float width() const { return across.Magnitude(); }
  float height() const { return up.Magnitude(); }
  // A point given in pixels from the lower-left corner along the rect's own axes.
  Vec2 AtPixels(Vec2 p) const {
    const float w = width(), h = height();
    return At({w > 0 ? p.x / w : 0, h > 0 ? p.y / h : 0});
  }
};

namespace {

constexpr int kCornerSegments = 6;

// The outline of a rounded rectangle of w x h pixels with corners of radius r, grown
// outwards by `grow` pixels (negative shrinks), counter-clockwise from the lower left.
void RoundedOutline(float w, float h, float r, float grow, std::vector<Vec2>& out) {
  out.clear();
  r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
  const float rr = std::max(r + grow, 0.0f);
  const Vec2 centres[4] = {{r, r}, {w - r, r}, {w - r, h - r}, {r, h - r}};
  constexpr float kQuarter = 1.5707964f;
  for (int c = 0; c < 4; ++c) {
    const float start = kQuarter * static_cast<float>(c + 2);
    for (int i = 0; i <= kCornerSegments; ++i) {
      const float a = start + kQuarter * static_cast<float>(i) / kCornerSegments;
      out.push_back({centres[c].x + std::cos(a) * rr, centres[c].y + std::sin(a) * rr});
    }
  }
}

ScreenQuad QuadOf(const RectTransform& rt) {
  const auto c = rt.GetScreenCorners();  // lower-left, upper-left, upper-right, lower-right
  const Vec2 ll{c[0].x, c[0].y};
  return {ll, Vec2{c[3].x, c[3].y} - ll, Vec2{c[1].x, c[1].y} - ll};
}

bool SubtreeHidden(const SceneObject& node) {
  if (!node.activeInHierarchy()) return true;
  const auto* canvas = node.GetComponent<Canvas>();
  return canvas && !canvas->enabled();
}

// The texture area a sprite shows, as uv corners (lower-left, upper-right) of its texture.
void SpriteUv(const Sprite& sprite, const TextureCache::Entry& tex, Vec2* uvLow, Vec2* uvHigh) {
  const Vec4 r = sprite.rect();
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  if (r.z <= 0 || r.w <= 0) {
    *uvLow = {0, 1};
    *uvHigh = {1, 0};
    return;
  }
  // Sprite rects count rows from the bottom; texture rows run from the top.
  *uvLow = {r.x / w, (h - r.y) / h};
  *uvHigh = {(r.x + r.z) / w, (h - r.y - r.w) / h};
}

}  // namespace

void UiDrawer::Build(UISystem& ui, const Context& context) {
  context_ = context;
  ++builds_;
  ForgetUnusedText();
  const uint32_t generation = context.atlas ? context.atlas->generation() : 0;
  BuildOnce(ui);
  // The atlas started over part way: glyphs of the labels before that point are gone.
  if (context.atlas && context.atlas->generation() != generation) BuildOnce(ui);
}

void UiDrawer::BuildOnce(UISystem& ui) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  const std::vector<Canvas*>& frontToBack = ui.RootCanvasesFrontToBack();
  for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
    Canvas* canvas = *it;
    DrawTree(*canvas->sceneObject(), canvas->scaleFactor());
  }
  CloseBatch();
}

void UiDrawer::DrawTree(const SceneObject& node, float canvasScale) {
  if (SubtreeHidden(node)) return;
  if (const auto* image = node.GetComponent<Image>(); image && image->isActiveAndEnabled()) DrawImage(*image);
  if (const auto* text = node.GetComponent<Text>(); text && text->isActiveAndEnabled()) DrawText(*text, canvasScale);
  for (const auto& child : node.children()) DrawTree(*child, canvasScale);
}

void UiDrawer::UseTexture(TextureId texture, TextureFormat format) {
  if (!batches_.empty()) {
    UiBatch& open = batches_.back();
    if (open.texture == texture && open.format == format) return;
    CloseBatch();
  }
  UiBatch b;
  b.texture = texture;
  b.format = format;
  b.firstVertex = static_cast<uint32_t>(indices_.size());
  batches_.push_back(b);
}

void UiDrawer::CloseBatch() {
  if (batches_.empty()) return;
  UiBatch& b = batches_.back();
  b.vertexCount = static_cast<uint32_t>(indices_.size()) - b.firstVertex;
  if (b.vertexCount == 0) batches_.pop_back();
}

void UiDrawer::DrawImage(const Image& image) {
  const RectTransform* rt = image.rectTransform();
  const Color color = image.displayColor();
  if (!rt || color.a <= 0) return;
  ScreenQuad quad = QuadOf(*rt);

  TextureId texture = context_.atlasTexture;
  TextureFormat format = TextureFormat::Alpha8;
  Vec2 uvLow = context_.atlas ? context_.atlas->whiteUv() : Vec2{};
  Vec2 uvHigh = uvLow;
  if (const Sprite* sprite = image.sprite().get(); sprite && context_.textures && context_.device) {
    const TextureCache::Entry& tex = context_.textures->Get(*context_.device, sprite->texturePath());
    if (tex.id != kNoTexture) {
      texture = tex.id;
      format = TextureFormat::Rgba8;
      SpriteUv(*sprite, tex, &uvLow, &uvHigh);
      const Vec4 r = sprite->rect();
      const float spriteW = r.z > 0 ? r.z : static_cast<float>(tex.width);
      const float spriteH = r.w > 0 ? r.w : static_cast<float>(tex.height);
      const float quadW = quad.across.Magnitude(), quadH = quad.up.Magnitude();
      if (image.preserveAspect() && spriteW > 0 && spriteH > 0 && quadW > 0 && quadH > 0) {
        // Shrink one side so the picture keeps its shape, centred in the rect.
        const float fit = std::min(quadW / spriteW, quadH / spriteH);
        const float sx = spriteW * fit / quadW, sy = spriteH * fit / quadH;
        quad.origin = quad.origin + quad.across * ((1 - sx) * 0.5f) + quad.up * ((1 - sy) * 0.5f);
        quad.across = quad.across * sx;
        quad.up = quad.up * sy;
      }
    }
  }
  if (texture == kNoTexture && format == TextureFormat::Alpha8 && !context_.atlas) return;

  const Rect local = rt->rect();
  const float unit = local.width > 0 ? quad.width() / local.width : 1.0f;
  const Vec2 white = context_.atlas ? context_.atlas->whiteUv() : Vec2{};
  if (image.shadowSize() > 0 && context_.atlas) DrawShadow(image, quad, unit, white);
  if (image.cornerRadius() > 0 && format == TextureFormat::Alpha8 && image.type() == Image::Type::Simple &&
      context_.atlas) {
    DrawRounded(quad, image.cornerRadius() * unit, white, color);
    return;
  }
  // A rounded bar filled across is the filled part drawn rounded, as a progress bar
  // with round ends; its corners never grow past half the filled part's size.
  if (image.cornerRadius() > 0 && format == TextureFormat::Alpha8 && image.type() == Image::Type::Filled &&
      image.fillMethod() == Image::FillMethod::Horizontal && context_.atlas) {
    const float amount = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    if (!(amount > 0)) return;
    ScreenQuad filled = quad;
    if (image.fillOrigin() == 1) filled.origin = quad.origin + quad.across * (1 - amount);
    filled.across = quad.across * amount;
    DrawRounded(filled, image.cornerRadius() * unit, white, color);
    return;
  }

  fill_.clear();
  if (image.type() == Image::Type::Filled)
    AppendFillTriangles(image.fillMethod(), image.fillOrigin(), image.fillClockwise(), image.fillAmount(), fill_);
  else
    AppendFillTriangles(Image::FillMethod::Horizontal, 0, true, 1.0f, fill_);
  if (fill_.empty()) return;
  UseTexture(texture, format);
  // Triangles of the fill share corners: a point met before reuses its vertex.
  fillVertices_.clear();
  for (std::size_t i = 0; i < fill_.size(); ++i) {
    const Vec2 f = fill_[i];
    std::size_t seen = 0;
    while (seen < i && !(fill_[seen] == f)) ++seen;
    if (seen < i) {
      fillVertices_.push_back(fillVertices_[seen]);
    } else {
      const Vec2 uv{uvLow.x + (uvHigh.x - uvLow.x) * f.x, uvLow.y + (uvHigh.y - uvLow.y) * f.y};
      fillVertices_.push_back(static_cast<uint32_t>(vertices_.size()));
      vertices_.push_back({quad.At(f), uv, color});
    }
    indices_.push_back(fillVertices_.back());
  }
}

void UiDrawer::FillWithFringe(const ScreenQuad& quad, Vec2 offset, Vec2 uv, Color color, Color edge) {
  UseTexture(context_.atlasTexture, TextureFormat::Alpha8);
  const std::size_t n = inner_.size();
  Vec2 centre{};
  for (Vec2 p : inner_) centre = centre + p;
  centre = quad.AtPixels(centre * (1.0f / static_cast<float>(n)) + offset);
  // The centre, then the outline's points inside, then outside.
  const auto c = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({centre, uv, color});
  for (Vec2 p : inner_) vertices_.push_back({quad.AtPixels(p + offset), uv, color});
  for (Vec2 p : outer_) vertices_.push_back({quad.AtPixels(p + offset), uv, edge});
  // Per side of the outline: a fan triangle to the centre and the fringe's two.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const auto a = static_cast<uint32_t>(c + 1 + i), b = static_cast<uint32_t>(c + 1 + j);
    const auto oa = static_cast<uint32_t>(a + n), ob = static_cast<uint32_t>(b + n);
    indices_.insert(indices_.end(), {c, a, b, a, oa, ob, a, ob, b});
  }
}

void UiDrawer::DrawShadow(const Image& image, const ScreenQuad& quad, float unit, Vec2 uv) {
  Color c = image.shadowColor();
  c.a *= image.displayColor().a;
  if (c.a <= 0) return;
  const float blur = image.shadowSize() * unit;
  const float w = quad.width(), h = quad.height(), r = image.cornerRadius() * unit;
  // Solid to half the blur inside the image's outline, faded out half the blur outside it.
  RoundedOutline(w, h, r, -blur * 0.5f, inner_);
  RoundedOutline(w, h, r, blur * 0.5f, outer_);
  Color edge = c;
  edge.a = 0;
  FillWithFringe(quad, image.shadowOffset() * unit, uv, c, edge);
}

void UiDrawer::DrawRounded(const ScreenQuad& quad, float radius, Vec2 uv, Color color) {
  const float w = quad.width(), h = quad.height();
  if (w <= 0 || h <= 0) return;
  // Half a pixel in and half out: the edge is smooth and the size stays the rect's.
  RoundedOutline(w, h, radius, -0.5f, inner_);
  RoundedOutline(w, h, radius, 0.5f, outer_);
  Color edge = color;
  edge.a = 0;
  FillWithFringe(quad, {0, 0}, uv, color, edge);
}

void UiDrawer::DrawText(const Text& text, float canvasScale) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || !context_.fonts || !context_.fonts->loaded() || !context_.atlas || text.text().empty()) return;
  const Color color = text.displayColor();
  if (color.a <= 0) return;
  const ScreenQuad quad = QuadOf(*rt);
  const Rect local = rt->rect();
  TextBox box;
  box.origin = quad.origin;
  box.width = quad.across.Magnitude();
  box.height = quad.up.Magnitude();
  if (box.width > 0) box.xAxis = quad.across / box.width;
  if (box.height > 0) box.yAxis = quad.up / box.height;
  if (box.width > 0 && local.width > 0)
    box.pixelsPerUnit = box.width / local.width;
  else if (box.height > 0 && local.height > 0)
    box.pixelsPerUnit = box.height / local.height;
  else
    box.pixelsPerUnit = canvasScale;
  box.rasterPixelsPerUnit = canvasScale;

  TextParams params;
  params.text = text.text();
  params.fontSize = text.fontSize();
  params.alignment = text.alignment();
  params.richText = text.supportRichText();
  params.bold = text.bold();
  params.color = color;
  UseTexture(context_.atlasTexture, TextureFormat::Alpha8);
  if (!keepLaidText_) {
    layout_.Build(params, box, *context_.fonts, *context_.atlas, vertices_, indices_);
    return;
  }
  LaidText& laid = laidText_[&text];
  if (!Matches(laid, params, box)) {
    laid.text.assign(params.text);
    laid.params = params;
    laid.params.text = laid.text;
    laid.box = box;
    laid.fonts = context_.fonts;
    laid.atlas = context_.atlas;
    laid.vertices.clear();
    laid.indices.clear();
    layout_.Build(params, box, *context_.fonts, *context_.atlas, laid.vertices, laid.indices);
    // Read after laying out: the atlas may have started over on the way.
    laid.generation = context_.atlas->generation();
  }
  laid.lastBuild = builds_;
  const auto first = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), laid.vertices.begin(), laid.vertices.end());
  for (uint32_t i : laid.indices) indices_.push_back(first + i);
}

bool UiDrawer::Matches(const LaidText& laid, const TextParams& params, const TextBox& box) const {
  const TextParams& p = laid.params;
  const TextBox& b = laid.box;
  return laid.fonts == context_.fonts && laid.atlas == context_.atlas && laid.generation == context_.atlas->generation() &&
         laid.text == params.text && p.fontSize == params.fontSize && p.alignment == params.alignment &&
         p.richText == params.richText && p.bold == params.bold && p.color == params.color && b.origin == box.origin &&
         b.xAxis == box.xAxis && b.yAxis == box.yAxis && b.width == box.width && b.height == box.height &&
         b.pixelsPerUnit == box.pixelsPerUnit && b.rasterPixelsPerUnit == box.rasterPixelsPerUnit;
}

// Labels not drawn for a while (gone, hidden) give their layouts up, now and then.
void UiDrawer::ForgetUnusedText() {
  constexpr uint64_t kUnusedBuilds = 600;
  if (builds_ % kUnusedBuilds != 0) return;
  std::erase_if(laidText_, [&](const auto& entry) { return builds_ - entry.second.lastBuild >= kUnusedBuilds; });
}

}  // namespace engine
