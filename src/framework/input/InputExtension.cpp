/*
 * Divides both pointer coordinates by the screen width: on a 1000 by 2000 screen the top edge is
 * at y = 2.
 */
#include "src/framework/input/InputExtension.hpp"

#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"

namespace PLGameplay {

engine::Vec2 InputExtension::unescaledMousePosition() {
  const float width = static_cast<float>(engine::Screen::width());
  if (width <= 0) return {};
  const engine::Vec3 p = engine::Input::mousePosition();
  return {p.x / width, p.y / width};
}

}  // namespace PLGameplay
