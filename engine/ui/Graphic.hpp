#pragma once
// Something drawn on a canvas: a colour, and whether pointers can hit it. A
// graphic's area is its rect transform's rect; the alpha does not matter for hits,
// so a fully transparent graphic still catches pointers (an invisible blocker).
// The tint is a second colour multiplied on top when drawn, set by controls such
// as buttons so that their authored colour stays as it is.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  ENGINE_OBJECT(Graphic, Behaviour)
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // Colour as drawn: colour times tint.
  Color displayColor() const;

  RectTransform* rectTransform() const;
  // The nearest canvas at or above this object.
  Canvas* canvas() const;

  void Awake() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  Color tint_ = Color::White();
};

}  // namespace engine
