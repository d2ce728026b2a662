#pragma once
// A picture for UI images: a rectangle of a texture file.
#include <string>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Sprite : public Asset {
  ENGINE_OBJECT(Sprite, Asset)
 public:
  // Texture path under the content root, such as "textures/ui.png".
  const std::string& texturePath() const { return texture_; }
  void SetTexturePath(std::string path) { texture_ = std::move(path); }
  // Area of the texture in pixels: x, y from the lower-left corner, then width, height.
  Vec4 rect() const { return rect_; }
  void SetRect(Vec4 r) { rect_ = r; }
  Vec2 pivot() const { return pivot_; }

  void Reflect(ReflectVisitor& v) override;
  bool OnLoaded(std::string* error) override;

 private:
  std::string texture_;
  Vec4 rect_{};
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
