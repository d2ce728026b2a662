#pragma once
// The display the game is shown on: size in pixels and the safe area (the part not
// covered by notches and system bars), origin bottom-left. The platform back end
// (window, browser, headless runner) sets these.
namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const Rect&) const = default;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();
  // Sets the size; the safe area becomes the whole screen unless set afterwards.
  static void SetSize(int width, int height);
  static void SetSafeArea(Rect area);
  static void SetDpi(float dpi);
};

}  // namespace engine
