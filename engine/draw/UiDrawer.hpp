#pragma once
// Builds the UI's triangles for a frame: root canvases from the bottom one up
// (sorting order, then hierarchy order), and within a canvas every active object in
// hierarchy order, a parent before its children, so later siblings cover earlier
// ones. Images draw as plain or sprite rectangles, cut by their fill, plain ones
// with rounded corners when asked (an anti-aliased edge one pixel wide), and any
// with a soft shadow under them; labels draw their text. A disabled canvas under another hides its subtree. Consecutive quads
// with the same texture share a batch; buffers are reused from frame to frame. A
// vertex that corners several triangles of a shape is listed once. A label's
// quads are kept and used again while its text, style, place on screen and the
// atlas's generation stay as they were (they are what the layout depends on).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/DrawData.hpp"
#include "engine/draw/FontLibrary.hpp"
#include "engine/draw/GlyphAtlas.hpp"
#include "engine/draw/TextLayout.hpp"
#include "engine/draw/TextureCache.hpp"

namespace engine {

class SceneObject;
class Image;
class Text;
class UISystem;
class RenderDevice;
struct ScreenQuad;

class UiDrawer {
 public:
  struct Context {
    RenderDevice* device = nullptr;
    const FontLibrary* fonts = nullptr;
    GlyphAtlas* atlas = nullptr;
    TextureId atlasTexture = kNoTexture;
    TextureCache* textures = nullptr;
  };

  // keepLaidText off lays every label out afresh each frame (the reference the kept
  // layouts are checked against).
  explicit UiDrawer(bool keepLaidText = true) : keepLaidText_(keepLaidText) {}

  void Build(UISystem& ui, const Context& context);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  void BuildOnce(UISystem& ui);
  void DrawTree(const SceneObject& node, float canvasScale);
  void DrawImage(const Image& image);
  void DrawShadow(const Image& image, const ScreenQuad& quad, float unit, Vec2 uv);
  void DrawRounded(const ScreenQuad& quad, float radius, Vec2 uv, Color color);
  // A filled polygon (the outline `inner_`) with a ring out to `outer_` fading to `edge`.
  void FillWithFringe(const ScreenQuad& quad, Vec2 offset, Vec2 uv, Color color, Color edge);
  void DrawText(const Text& text, float canvasScale);
  // A label's quads as laid out last (indices from 0), with what they were laid from.
  struct LaidText {
    std::string text;
    TextParams params;  // its text viewed in `text`
    TextBox box;
    const FontLibrary* fonts = nullptr;
    const GlyphAtlas* atlas = nullptr;
    uint32_t generation = 0;
    uint64_t lastBuild = 0;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
  };
  bool Matches(const LaidText& laid, const TextParams& params, const TextBox& box) const;
  void ForgetUnusedText();
  void UseTexture(TextureId texture, TextureFormat format);
  void CloseBatch();

  Context context_;
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  std::vector<Vec2> fill_;
  // Where each fill point's vertex went.
  std::vector<uint32_t> fillVertices_;
  std::vector<Vec2> inner_, outer_;
  TextLayout layout_;
  bool keepLaidText_;
  uint64_t builds_ = 0;
  std::unordered_map<const Text*, LaidText> laidText_;
};

}  // namespace engine
