// Clip tracks can animate UI elements: a graphic's colour, an image's fill and a
// rect's anchored position and size (the animation module binds tracks by name).
#include "engine/animation/AnimatedProperty.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

void RegisterUiProperties() {
  AnimatedProperties::Register<Graphic>(
      "color", 4,
      [](const Graphic& g, float* v) {
        Color c = g.color();
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      },
      [](Graphic& g, const float* v) { g.SetColor({v[0], v[1], v[2], v[3]}); });
  AnimatedProperties::Register<Image>(
      "fillAmount", 1, [](const Image& image, float* v) { v[0] = image.fillAmount(); },
      [](Image& image, const float* v) { image.SetFillAmount(v[0]); });
  AnimatedProperties::Register<RectTransform>(
      "anchoredPosition", 2,
      [](const RectTransform& rt, float* v) {
        Vec2 p = rt.anchoredPosition();
        v[0] = p.x, v[1] = p.y;
      },
      [](RectTransform& rt, const float* v) { rt.SetAnchoredPosition({v[0], v[1]}); });
  AnimatedProperties::Register<RectTransform>(
      "sizeDelta", 2,
      [](const RectTransform& rt, float* v) {
        Vec2 s = rt.sizeDelta();
        v[0] = s.x, v[1] = s.y;
      },
      [](RectTransform& rt, const float* v) { rt.SetSizeDelta({v[0], v[1]}); });
}

const bool kRegistered = (RegisterUiProperties(), true);

}  // namespace

}  // namespace engine
