/*
 * Holds one process-wide screen description that the setters write and the getters copy out.
 */
#include "engine/core/Screen.hpp"

namespace engine {

namespace {
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 96;  // a desktop monitor; one device-independent pixel per pixel
  Rect safeArea{0, 0, 1080, 1920};
};
// Built on the first call, so static initialisers in other files can use it in whatever order they
// run.
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
Rect Screen::safeArea() { return State().safeArea; }

void Screen::SetSize(int width, int height) {
  State().width = width;
  State().height = height;
  State().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(Rect area) { State().safeArea = area; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

}  // namespace engine
