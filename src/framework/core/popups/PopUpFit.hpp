#pragma once
// Keeps a pop-up inside what the player can see. The pop-up's rect is made to cover
// the screen's safe area, so its panel is centred clear of notches and system bars,
// and where the panel (with a margin) is bigger than the safe area, as on a phone
// held sideways, the whole pop-up is scaled down until it fits. Nothing changes on
// screens where the panel already fits. The pop-up's shade reaches far past its
// rect, so a scaled-down pop-up still dims the whole screen.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace PLCore::UI {

class PopUpFit : public engine::Behaviour {
  ENGINE_OBJECT(PopUpFit, engine::Behaviour)
 public:
  // The scale at which a panel of `size` placed at `offset` from the centre, with
  // `margin` round it, fits in `room` (all in canvas units); never above 1.
  static float FitScale(engine::Vec2 offset, engine::Vec2 size, float margin, engine::Vec2 room);

  void Start() override { Apply(); }
  void LateUpdate() override;
  float scale() const { return scale_; }

  void Reflect(engine::ReflectVisitor& v) override;

 private:
  struct Shape {
    int width = 0, height = 0;
    engine::Rect safe{};
    engine::Vec2 canvas{};
    bool operator==(const Shape&) const = default;
  };
  Shape Current() const;
  void Apply();

  engine::Ref<engine::SceneObject> m_panel;  // centred on its anchors
  float m_margin = 24;

  Shape applied_{};
  float scale_ = 1;
};

}  // namespace PLCore::UI
