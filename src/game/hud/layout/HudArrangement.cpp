#include "src/game/hud/layout/HudArrangement.hpp"

#include <algorithm>

namespace {

constexpr float kMargin = 20, kGap = 12;
constexpr float kBankHeight = 110, kBankWidth = 640;
constexpr float kXpHeight = 80, kXpWidth = 820;
constexpr float kLevelUpWidth = 260, kLevelUpHeight = 110;
constexpr float kSlot = 110;  // the settings button's corner
constexpr float kSpeedWidth = 320, kSpeedHeight = 190;
constexpr float kButtonWidth = 320, kButtonHeight = 240;
constexpr float kHintWidth = 160, kHintHeight = 70;
// One line of the tap hint needs this much width; narrower it takes two lines.
constexpr float kTapHintOneLine = 860;
constexpr float kTapHintLine = 110, kTapHintTwoLines = 150;
// A half device-independent pixel per unit: the HUD's size on a 540 x 960 window.
constexpr float kMinDipsPerUnit = 0.5f;

// Portrait: reference 1080 x 1920; at least 780 units across (three buttons with
// their labels), landscape: reference 1920 x 1080, high enough for the button
// column under the settings corner and at least 1310 across (both columns and a
// playfield between them).
constexpr float kPortraitRefW = 1080, kPortraitRefH = 1920, kPortraitMinW = 780;
constexpr float kLandscapeRefW = 1920, kLandscapeRefH = 1080, kLandscapeMinW = 1310;
constexpr float kLeftColumn = 520;

float ScaleFor(float safeW, float safeH, float refW, float refH, float maxScale, float pixelsPerDip) {
  float scale = std::min(safeW / refW, safeH / refH);
  scale = std::max(scale, kMinDipsPerUnit * pixelsPerDip);
  return std::max(std::min(scale, maxScale), 1e-4f);
}

engine::Rect Pixels(engine::Rect units, float scale) {
  return {units.x * scale, units.y * scale, units.width * scale, units.height * scale};
}

void ArrangePortrait(HudArrangement& a, engine::Rect safe) {
  const float left = safe.x, right = safe.xMax(), top = safe.yMax(), bottom = safe.y, width = safe.width;
  const float centre = left + width / 2;
  a.settingsSlot = {right - kMargin - kSlot, top - kMargin - kSlot, kSlot, kSlot};
  const float bankW = std::min(kBankWidth, width - 2 * (kMargin + kSlot + kGap));
  a.bank = {centre - bankW / 2, top - kMargin - kBankHeight, bankW, kBankHeight};
  const float xpW = std::min(kXpWidth, width - 2 * kMargin);
  a.xpBar = {centre - xpW / 2, a.bank.y - kMargin - kXpHeight, xpW, kXpHeight};
  const float hintW = std::min(kTapHintOneLine, width - 2 * kMargin);
  const float hintH = hintW >= kTapHintOneLine ? kTapHintLine : kTapHintTwoLines;
  a.tapHint = {centre - hintW / 2, a.xpBar.y - kMargin - hintH, hintW, hintH};

  const float buttonW = std::min(kButtonWidth, (width - 2 * kMargin - 2 * kGap) / 3);
  const float rowW = 3 * buttonW + 2 * kGap;
  for (int i = 0; i < HudArrangement::kButtons; ++i) {
    const float x = centre - rowW / 2 + static_cast<float>(i) * (buttonW + kGap);
    a.buttons[i] = {x, bottom + kMargin, buttonW, kButtonHeight};
    a.hints[i] = {x + (buttonW - kHintWidth) / 2, a.buttons[i].yMax() + 8, kHintWidth, kHintHeight};
  }
  a.speedometre = {left + kMargin, a.hints[0].yMax() + kGap, kSpeedWidth, kSpeedHeight};
  a.levelUp = {right - kMargin - kLevelUpWidth, a.speedometre.y + (kSpeedHeight - kLevelUpHeight) / 2,
               kLevelUpWidth, kLevelUpHeight};
  a.playfield = {left, a.speedometre.yMax() + kGap, width, a.tapHint.y - kGap - (a.speedometre.yMax() + kGap)};
}

// The landscape arrangement's spacing: the regular one, and a compact one for
// screens too low for it at full text size (a phone held sideways).
struct LandscapeSpacing {
  float margin, gap, buttonHeight, tapHint;
  // The canvas height the right column needs: settings corner over three buttons.
  float MinHeight() const { return 3 * margin + kSlot + 3 * buttonHeight + 2 * gap; }
};
constexpr LandscapeSpacing kRegular{kMargin, kGap, kButtonHeight, kTapHintTwoLines};
// Two lines of the tap hint's 56-unit text need 131 units; the button labels still
// clear each other at 190 (title, level and price lines of 44, 50 and 48).
constexpr LandscapeSpacing kCompact{12, 10, 190, 132};

void ArrangeLandscape(HudArrangement& a, engine::Rect safe, const LandscapeSpacing& sp) {
  const float left = safe.x + sp.margin, right = safe.xMax(), top = safe.yMax(), bottom = safe.y;
  const float column = left + kLeftColumn / 2;
  a.bank = {left, top - sp.margin - kBankHeight, kLeftColumn, kBankHeight};
  a.xpBar = {left, a.bank.y - sp.margin - kXpHeight, kLeftColumn, kXpHeight};
  a.levelUp = {column - kLevelUpWidth / 2, a.xpBar.y - sp.margin - kLevelUpHeight, kLevelUpWidth, kLevelUpHeight};
  a.tapHint = {left, a.levelUp.y - sp.margin - sp.tapHint, kLeftColumn, sp.tapHint};
  a.speedometre = {column - kSpeedWidth / 2, bottom + sp.margin, kSpeedWidth, kSpeedHeight};
  a.settingsSlot = {right - sp.margin - kSlot, top - sp.margin - kSlot, kSlot, kSlot};

  // Bottom to top: speed, price, hospital size; each hint on its button's left.
  const float buttonX = right - sp.margin - kButtonWidth;
  for (int i = 0; i < HudArrangement::kButtons; ++i) {
    const float y = bottom + sp.margin + static_cast<float>(HudArrangement::kButtons - 1 - i) * (sp.buttonHeight + sp.gap);
    a.buttons[i] = {buttonX, y, kButtonWidth, sp.buttonHeight};
    a.hints[i] = {buttonX - 8 - kHintWidth, y + (sp.buttonHeight - kHintHeight) / 2, kHintWidth, kHintHeight};
  }
  const float fieldLeft = left + kLeftColumn + sp.gap;
  a.playfield = {fieldLeft, bottom, a.hints[0].x - sp.gap - fieldLeft, safe.height};
}

}  // namespace

HudArrangement HudArrangement::For(float screenWidth, float screenHeight, engine::Rect safe, float pixelsPerDip) {
  HudArrangement a;
  if (!(safe.width > 0) || !(safe.height > 0)) safe = {0, 0, std::max(screenWidth, 1.0f), std::max(screenHeight, 1.0f)};
  if (!(pixelsPerDip > 0)) pixelsPerDip = 1;
  a.shape = safe.width >= kLandscapeFrom * safe.height ? Shape::Landscape : Shape::Portrait;
  const LandscapeSpacing* spacing = &kRegular;
  if (a.shape == Shape::Portrait) {
    a.scale = ScaleFor(safe.width, safe.height, kPortraitRefW, kPortraitRefH, safe.width / kPortraitMinW, pixelsPerDip);
  } else {
    // Compact when the regular spacing would need smaller text.
    const float wanted = ScaleFor(safe.width, safe.height, kLandscapeRefW, kLandscapeRefH, 1e9f, pixelsPerDip);
    if (safe.height / wanted < kRegular.MinHeight()) spacing = &kCompact;
    a.scale = ScaleFor(safe.width, safe.height, kLandscapeRefW, kLandscapeRefH,
                       std::min(safe.height / spacing->MinHeight(), safe.width / kLandscapeMinW), pixelsPerDip);
  }
  const engine::Rect units{safe.x / a.scale, safe.y / a.scale, safe.width / a.scale, safe.height / a.scale};
  if (a.shape == Shape::Portrait)
    ArrangePortrait(a, units);
  else
    ArrangeLandscape(a, units, *spacing);
  a.playfield = Pixels(a.playfield, a.scale);
  return a;
}
