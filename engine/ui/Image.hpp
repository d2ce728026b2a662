#pragma once
// A UI picture: a colour and an optional sprite. A filled image shows only part of
// itself, `fillAmount` (0..1) of its area, cut horizontally, vertically or as a
// clock hand sweep (radial 360) starting from `fillOrigin`. A plain image (no
// sprite, not filled) may have rounded corners, and any image a soft shadow drawn
// under it; both are measured in canvas units.
#include <cstdint>

#include "engine/core/Asset.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine {

class Image : public Graphic {
  ENGINE_OBJECT(Image, Graphic)
 public:
  enum class Type { Simple = 0, Filled = 1 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

  const AssetRef<Sprite>& sprite() const { return sprite_; }
  void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // Always within 0..1, also when content stored something else.
  float fillAmount() const;
  // Clamped to 0..1; not-a-number counts as 0.
  void SetFillAmount(float amount);
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int32_t fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int32_t origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // Radius of the corners; at most half the shorter side counts.
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }
  // How far the shadow's edge fades out (0: no shadow), where it falls from the
  // image, and its colour (its alpha is scaled by the image's).
  float shadowSize() const { return shadowSize_; }
  void SetShadowSize(float size) { shadowSize_ = size; }
  Vec2 shadowOffset() const { return shadowOffset_; }
  void SetShadowOffset(Vec2 offset) { shadowOffset_ = offset; }
  Color shadowColor() const { return shadowColor_; }
  void SetShadowColor(Color c) { shadowColor_ = c; }

  void Reflect(ReflectVisitor& v) override;

 private:
  AssetRef<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int32_t fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  float cornerRadius_ = 0;
  float shadowSize_ = 0;
  Vec2 shadowOffset_{0, -8};
  Color shadowColor_{0, 0, 0, 0.35f};
};

}  // namespace engine
