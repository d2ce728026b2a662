// Pictures of the settings and time-away pop-ups for a person to look at
// (written only when HOSPITAL_PICTURES names a folder), and the checks that hold
// for every size: each pop-up's labels are drawn inside the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/draw/ImageFile.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/game/away/AwayPopUp.hpp"
#include "src/game/settings/SettingsPopUp.hpp"
#include "tests/content/render/RenderedGame.hpp"

namespace render_tests {
namespace {

class PopUpPictures : public RenderedGame {
 protected:
  // Steps of a fixed 1/60 s make the waits independent of the machine's speed: 40 frames are about
  // 0.67 s of game time and 120 frames are 2 s.
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().Step(1.0f / 60.0f);
  }
  // The frame is drawn and read back even when no folder is set, so a failure in drawing shows up
  // in ordinary runs too.
  void Keep(const std::string& name) {
    const engine::RgbaImage& picture = Draw();
    if (const char* folder = std::getenv("HOSPITAL_PICTURES")) {
      std::string error;
      EXPECT_TRUE(engine::WritePng(std::string(folder) + "/" + name + ".png", picture, &error)) << error;
    }
  }
  void ExpectOnScreen(engine::SceneObject& popUp) {
    for (engine::Text* text : popUp.GetComponentsInChildren<engine::Text>()) {
      // Labels that are switched off, themselves or through a parent, are not shown to the player
      // and may lie anywhere.
      if (!text->sceneObject()->activeInHierarchy()) continue;
      const engine::Rect r = AreaOf(*text->sceneObject());
      EXPECT_GE(r.x, 0) << text->sceneObject()->Path();
      // Half a pixel of slack absorbs rounding in the layout at the far edges; the near edges must
      // not go below zero at all.
      EXPECT_LE(r.x + r.width, engine::Screen::width() + 0.5f) << text->sceneObject()->Path();
      EXPECT_GE(r.y, 0) << text->sceneObject()->Path();
      EXPECT_LE(r.y + r.height, engine::Screen::height() + 0.5f) << text->sceneObject()->Path();
    }
  }
};

TEST_F(PopUpPictures, SettingsAndAwayPopUpsFitTheScreen) {
  Start(2.0f);
  auto* button = world().FindFirstObjectOfType<SettingsButton>();
  ASSERT_NE(button, nullptr);
  button->OpenSettings();
  StepFrames(40);
  auto* settings = world().FindFirstObjectOfType<SettingsPopUp>();
  ASSERT_NE(settings, nullptr);
  ExpectOnScreen(*settings->sceneObject());
  Keep("settings");
  settings->AskNewGame();
  StepFrames(2);
  Keep("settings-confirm");
  // Closed and given 40 frames to go away, so that the next pop-up is pictured without this one.
  settings->CloseSettings();
  StepFrames(40);

  AwaySettlement settlement;
  settlement.kind = AwaySettlement::Kind::Paid;
  // 10925 s is 3 h 2 min 5 s away, of which 7200 s, or 2 h, are paid. The two times differ and the
  // amount has six digits, so the labels are measured with long, distinct values.
  settlement.awaySeconds = 3 * 3600 + 125;
  settlement.paidSeconds = 7200;
  settlement.amount = 233601;
  auto* away = PLCore::UI::PopUpBase::ShowPopup<AwayPopUp>("Prefabs/Popups/AwayPopUp");
  ASSERT_NE(away, nullptr);
  away->Config(settlement);
  StepFrames(120);
  ExpectOnScreen(*away->sceneObject());
  Keep("away");
}

}  // namespace
}  // namespace render_tests
