#pragma once
// Where every HUD panel goes on a screen of a given size and safe area. Two
// arrangements: portrait (money and experience at the top, the three upgrade
// buttons in a row at the bottom with the speedometer and the level-up button
// above them) and landscape (money, experience, level-up, tap hint and speedometer
// in a column on the left, the upgrade buttons stacked on the right), so that in
// both the playfield keeps the middle of the screen. A square screen plays
// landscape. The top-right corner is kept free for a settings button.
//
// Canvas units: one unit is `scale` screen pixels, never less than half a
// device-independent pixel (the size the HUD has on a 540 x 960 window) unless the
// screen is too small to hold the arrangement at that size. Panel rects are in
// canvas units from the screen's bottom-left corner; the playfield is in pixels.
#include "engine/core/Screen.hpp"

struct HudArrangement {
  enum class Shape { Portrait, Landscape };
  static constexpr int kButtons = 3;

  Shape shape = Shape::Portrait;
  float scale = 1;  // screen pixels per canvas unit
  engine::Rect bank, xpBar, levelUp, tapHint, speedometre, settingsSlot;
  // Upgrade buttons and their first-time hints, in the order hospital size, price, speed.
  engine::Rect buttons[kButtons], hints[kButtons];
  // The part of the screen no panel covers, in screen pixels.
  engine::Rect playfield;

  // Screens at least this wide for their height play landscape.
  static constexpr float kLandscapeFrom = 0.8f;

  static HudArrangement For(float screenWidth, float screenHeight, engine::Rect safeArea, float pixelsPerDip);
};
