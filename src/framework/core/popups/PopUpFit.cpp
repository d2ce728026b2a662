#include "src/framework/core/popups/PopUpFit.hpp"

#include <algorithm>
#include <cmath>

namespace PLCore::UI {

ENGINE_REGISTER(PopUpFit, "PLCore.UI.PopUpFit")

void PopUpFit::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_panel", m_panel);
  v.Field("m_margin", m_margin);
}

float PopUpFit::FitScale(engine::Vec2 offset, engine::Vec2 size, float margin, engine::Vec2 room) {
  // The panel is centred at `offset`, so it needs twice its reach from the centre.
  const float needX = 2 * (std::abs(offset.x) + size.x / 2 + margin);
  const float needY = 2 * (std::abs(offset.y) + size.y / 2 + margin);
  float fit = 1;
  if (needX > 0 && room.x > 0) fit = std::min(fit, room.x / needX);
  if (needY > 0 && room.y > 0) fit = std::min(fit, room.y / needY);
  return fit;
}

PopUpFit::Shape PopUpFit::Current() const {
  Shape s{engine::Screen::width(), engine::Screen::height(), engine::Screen::safeArea(), {}};
  if (auto* parent = dynamic_cast<engine::RectTransform*>(transform()->parent())) {
    const engine::Rect r = parent->rect();
    s.canvas = {r.width, r.height};
  }
  return s;
}

// The canvas's scale follows the screen (the HUD sets it in its update), so the
// check runs late in the frame, after any change of this frame.
void PopUpFit::LateUpdate() {
  if (!(Current() == applied_)) Apply();
}

void PopUpFit::Apply() {
  applied_ = Current();
  auto* own = dynamic_cast<engine::RectTransform*>(transform());
  const Shape& s = applied_;
  if (!own || s.width <= 0 || s.height <= 0 || s.canvas.x <= 0 || s.canvas.y <= 0) return;
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  own->SetAnchorMin({s.safe.x / w, s.safe.y / h});
  own->SetAnchorMax({s.safe.xMax() / w, s.safe.yMax() / h});
  own->SetPivot({0.5f, 0.5f});
  own->SetOffsetMin({0, 0});
  own->SetOffsetMax({0, 0});
  scale_ = 1;
  if (auto* panel = m_panel ? dynamic_cast<engine::RectTransform*>(m_panel->transform()) : nullptr) {
    const engine::Vec2 room{s.safe.width * s.canvas.x / w, s.safe.height * s.canvas.y / h};
    scale_ = FitScale(panel->anchoredPosition(), panel->sizeDelta(), m_margin, room);
  }
  own->SetLocalScale({scale_, scale_, 1});
}

}  // namespace PLCore::UI
