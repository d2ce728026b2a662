#include "engine/draw/UiDrawer.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/draw/ImageFill.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

namespace {

// A rect on screen: the lower-left corner and the edges along its width and height.
struct ScreenQuad {
  Vec2 origin, across, up;
  Vec2 At(Vec2 f) const { return origin + across * f.x + up * f.y; }
};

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
  const uint32_t generation = context.atlas ? context.atlas->generation() : 0;
  BuildOnce(ui);
  // The atlas started over part way: glyphs of the labels before that point are gone.
  if (context.atlas && context.atlas->generation() != generation) BuildOnce(ui);
}

void UiDrawer::BuildOnce(UISystem& ui) {
  vertices_.clear();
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
  b.firstVertex = static_cast<uint32_t>(vertices_.size());
  batches_.push_back(b);
}

void UiDrawer::CloseBatch() {
  if (batches_.empty()) return;
  UiBatch& b = batches_.back();
  b.vertexCount = static_cast<uint32_t>(vertices_.size()) - b.firstVertex;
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

  fill_.clear();
  if (image.type() == Image::Type::Filled)
    AppendFillTriangles(image.fillMethod(), image.fillOrigin(), image.fillClockwise(), image.fillAmount(), fill_);
  else
    AppendFillTriangles(Image::FillMethod::Horizontal, 0, true, 1.0f, fill_);
  if (fill_.empty()) return;
  UseTexture(texture, format);
  for (Vec2 f : fill_) {
    const Vec2 uv{uvLow.x + (uvHigh.x - uvLow.x) * f.x, uvLow.y + (uvHigh.y - uvLow.y) * f.y};
    vertices_.push_back({quad.At(f), uv, color});
  }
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
  layout_.Build(params, box, *context_.fonts, *context_.atlas, vertices_);
}

}  // namespace engine
