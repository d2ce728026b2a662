// Touch areas on a canvas broadcasting presses and releases from scripted pointer
// input through the one static event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/input/TouchArea.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::TouchArea;
using Press = TouchArea::PressType;

// A 1080 x 1920 canvas with two touch areas: the lower half and the upper half.
class TouchAreaTest : public ::testing::Test {
 protected:
  TouchAreaTest() {
    engine::Screen::SetSize(1080, 1920);
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*canvas);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    MakeArea("Lower", canvas, 0.0f, 0.5f);
    MakeArea("Upper", canvas, 0.5f, 1.0f);
  }
  static void MakeArea(const char* name, engine::SceneObject* canvas, float bottom, float top) {
    engine::SceneObject* area = engine::SceneObject::Create(name, canvas);
    engine::RectTransform* rect = engine::RectTransform::Ensure(*area);
    rect->SetAnchorMin({0, bottom});
    rect->SetAnchorMax({1, top});
    rect->SetSizeDelta({0, 0});
    area->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});  // invisible, still hit
    area->AddComponent<TouchArea>();
  }
  // Subscribes a handler that notes "<name>:<press>".
  engine::EventToken Listen(const char* name) {
    return TouchArea::Input.Add([this, name](Press p) {
      heard.push_back(std::string(name) + (p == Press::DOWN ? ":DOWN" : ":UP"));
    });
  }

  std::vector<std::string> heard;
  testing_support::TestWorld world;
  engine::ScriptedInput& input = engine::ScriptedInput::Install(world.world());
};

TEST_F(TouchAreaTest, PressAndReleaseReachEverySubscriberInOrder) {
  Listen("economy");
  Listen("guidance");
  input.Press(540, 400);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"economy:DOWN", "guidance:DOWN"}));
  input.Release(540, 400);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"economy:DOWN", "guidance:DOWN", "economy:UP", "guidance:UP"}));
}

TEST_F(TouchAreaTest, BothAreasFeedTheSameEventWhereverTheFingersAre) {
  Listen("listener");
  input.Press(100, 300, engine::When::Now(), 0);   // lower area
  input.Press(900, 1700, engine::When::Now(), 1);  // upper area, second finger
  world.Step();
  // Released away from where it went down: the area that took the press still hears it.
  input.Release(900, 1800, engine::When::Now(), 0);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"listener:DOWN", "listener:DOWN", "listener:UP"}));
}

TEST_F(TouchAreaTest, RemovedOrMissingSubscribersHearNothing) {
  input.Tap(540, 960);
  world.Step();  // nobody listens: nothing happens
  const engine::EventToken token = Listen("gone");
  Listen("stays");
  TouchArea::Input.Remove(token);
  input.Tap(540, 960);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"stays:DOWN", "stays:UP"}));
}

TEST_F(TouchAreaTest, SendInputEventWithoutTheUiReachesSubscribers) {
  Listen("direct");
  TouchArea::SendInputEvent(Press::UP);
  EXPECT_EQ(heard, std::vector<std::string>{"direct:UP"});
  EXPECT_EQ(static_cast<int32_t>(Press::DOWN), 0);
  EXPECT_EQ(static_cast<int32_t>(Press::UP), 1);
}

}  // namespace
