// The GLFW window under a real (or virtual) display: its framebuffer becomes the
// Screen, frames drawn into it read back, and a mouse click reaches a UI button.
// Without a display these tests skip.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Screen.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

class WindowBackendTest : public ::testing::Test {
 protected:
  // Wires the window to the test world in both directions: input events go from the window to the
  // back end held by the InputSystem, and frames go from the FrameRenderer to the window's device.
  void SetUp() override {
    engine::WindowOptions options;
    options.width = 200;
    options.height = 300;
    options.title = "hospital test";
    std::string error;
    window_ = engine::gl::OpenWindow(options, &error);
    // The skip returns from SetUp here and the test body does not run, but TearDown still does,
    // with window_ and input_ both null.
    if (!window_) GTEST_SKIP() << "no window: " << error;
    // The InputSystem takes ownership of the back end; input_ and the window only hold a plain
    // pointer to it.
    input_ = &tw->GetSystem<engine::InputSystem>().SetBackend(std::make_unique<engine::InputBackend>());
    window_->SetInputBackend(input_);
    tw->GetSystem<engine::FrameRenderer>().SetDevice(&window_->device());
  }
  void TearDown() override {
    // The renderer is detached first because the device belongs to the window destroyed on the
    // next line. FindSystem may give null, for instance when SetUp skipped before a renderer was
    // asked for.
    if (auto* r = tw->FindSystem<engine::FrameRenderer>()) r->SetDevice(nullptr);
    window_.reset();
    engine::Screen::SetSize(savedWidth_, savedHeight_);
  }

  testing_support::TestWorld tw;
  std::unique_ptr<engine::Window> window_;
  engine::InputBackend* input_ = nullptr;

 private:
  // Read while the fixture is constructed, before SetUp opens the window that changes the global
  // Screen size; TearDown puts these values back for later tests.
  int savedWidth_ = engine::Screen::width(), savedHeight_ = engine::Screen::height();
};

TEST_F(WindowBackendTest, AClickOnAButtonClicksItAndTheFrameShowsIt) {
  EXPECT_EQ(engine::Screen::width(), window_->framebufferWidth());
  EXPECT_EQ(engine::Screen::height(), window_->framebufferHeight());
  const int w = window_->framebufferWidth(), h = window_->framebufferHeight();
  ASSERT_GT(w, 0);

  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  engine::RectTransform::Ensure(*canvas);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>()->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // A button over the lower half of the window.
  engine::SceneObject* button = engine::SceneObject::Create("Button", canvas);
  auto* rt = engine::RectTransform::Ensure(*button);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 0.5f});
  // With no size delta the rectangle is exactly the area between its anchors: full width and, in a
  // 300 high window, y from 0 to 150.
  rt->SetSizeDelta({0, 0});
  button->AddComponent<engine::Image>()->SetColor({0, 1, 0, 1});
  int clicks = 0;
  button->AddComponent<engine::Button>()->onClick().AddListener([&clicks] { ++clicks; });

  tw.Step();
  engine::RgbaImage frame;
  // Read before Present, because the back buffer's contents are undefined once the buffers are
  // swapped.
  ASSERT_TRUE(window_->device().ReadPixels(frame));
  window_->Present();
  ASSERT_EQ(frame.width, w);
  ASSERT_EQ(frame.height, h);
  // AtScreen counts y from the bottom, so at height 300 the low sample is at 75, on the button,
  // and the high one at 225, above it.
  const auto low = frame.AtScreen(w / 2, h / 4), high = frame.AtScreen(w / 2, h * 3 / 4);
  EXPECT_GT(low[1], 200);
  EXPECT_LT(low[0], 50);
  EXPECT_LT(high[1], 10);

  // Window coordinates run from the top: three quarters down is on the button.
  window_->HandleCursorMove(100, 225);
  window_->HandleMouseButton(true, 100, 225);
  window_->HandleMouseButton(false, 100, 225);
  window_->PollEvents();
  tw.Step();
  EXPECT_EQ(clicks, 1);
  // A quarter down is above it.
  window_->HandleMouseButton(true, 100, 75);
  window_->HandleMouseButton(false, 100, 75);
  tw.Step();
  // 75 from the top is 225 from the bottom, past the button's edge at 150, so the count stays at
  // 1.
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowBackendTest, FocusLossPausesOnceAndCloseIsAsked) {
  std::vector<bool> pauses;
  window_->SetPauseHandler([&pauses](bool paused) { pauses.push_back(paused); });
  window_->HandleFocus(false);
  window_->HandleIconify(true);
  window_->HandleIconify(false);
  window_->HandleFocus(true);
  // Four notifications give two calls. Losing focus pauses; iconifying while already paused adds
  // nothing; restoring does not resume because focus is still away; only the returning focus does.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(window_->closeRequested());
  window_->HandleCloseRequest();
  EXPECT_TRUE(window_->closeRequested());
}

}  // namespace
