/*
 * Gives an image a fill amount that reads as 0..1 whatever the field holds, and passes its fields
 * to reflection.
 */
#include "engine/ui/Image.hpp"

#include <cmath>

namespace engine {

ENGINE_REGISTER(Image, "UI.Image")

namespace {
float Clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : Clamp01(v); }
}  // namespace

// Clamped again on reading because Reflect exposes the raw field: a visitor can store 1.7 there,
// which then reads as 1.
float Image::fillAmount() const { return Clamp01OrZero(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01OrZero(amount); }

void Image::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("sprite", sprite_);
  v.Field("type", type_);
  v.Field("fillMethod", fillMethod_);
  v.Field("fillAmount", fillAmount_);
  v.Field("fillOrigin", fillOrigin_);
  v.Field("fillClockwise", fillClockwise_);
  v.Field("preserveAspect", preserveAspect_);
  v.Field("cornerRadius", cornerRadius_);
  v.Field("shadowSize", shadowSize_);
  v.Field("shadowOffset", shadowOffset_);
  v.Field("shadowColor", shadowColor_);
  v.Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
