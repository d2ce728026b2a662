#pragma once
// The real game scene, loaded headless over an in-memory settings store that may
// hold upgrade levels, stepped for a while and drawn into an offscreen picture of a
// portrait phone's size. Pixel helpers answer what a person looking at it would ask:
// is there anything, is this label readable, is that doctor in its colour.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/draw/RenderSurface.hpp"
#include "engine/draw/RgbaImage.hpp"
#include "engine/ui/Text.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "tests/support/TestWorld.hpp"

namespace render_tests {

using Pixel = std::array<uint8_t, 4>;

class RenderedGame : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  RenderedGame();
  ~RenderedGame() override;
  void SetUp() override;

  // Stores the hospital-size level, as a player who bought it before would have it.
  void SetHospitalSizeLevel(int32_t level);
  // Loads the scene and plays `seconds` of game time without touching the screen.
  void Start(float seconds);
  // Draws the current frame and reads it back.
  const engine::RgbaImage& Draw();

  engine::World& world() { return world_->world(); }
  engine::SceneObject& Hud();
  engine::Text& Label(std::string_view path);
  // The label's own colour as it reaches the screen: dimmed by a greyed-out overlay
  // drawn over its button (after it), when one shows.
  engine::Color ExpectedColourOf(const engine::Text& label);
  // Pixels of `picture` inside `area` (screen pixels, y from the bottom) that pass `test`.
  static int Count(const engine::RgbaImage& picture, engine::Rect area, const std::function<bool(Pixel)>& test);
  // A label's rectangle on screen.
  static engine::Rect AreaOf(const engine::SceneObject& object);
  // Open rooms' doctors of the hospital now standing.
  std::vector<Doctor*> OpenRoomDoctors();
  // The screen area around where a doctor's coat is drawn.
  engine::Rect AreaAroundCoat(const Doctor& doctor, float halfSize);

 private:
  std::unique_ptr<testing_support::TestWorld> world_;
  std::unique_ptr<engine::RenderSurface> surface_;
  engine::RgbaImage picture_;
  std::string previousRoot_;
};

// True when `p` is `c` (r, g, b in 0..1) within `tolerance` (0..255) on every channel.
bool Near(Pixel p, engine::Color c, int tolerance);
// True when `p` has the hue and saturation of `c`: both scaled to their brightest
// channel, every channel agrees within `tolerance` (0..1). Light and shade only
// scale a lit colour, so this finds a coloured surface however it is lit.
bool SameHue(Pixel p, engine::Color c, float tolerance);

}  // namespace render_tests
