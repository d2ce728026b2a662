// The window's platform-free half: mouse to pointer events in screen pixels, focus and
// minimising to pause events (each change once), sizes to the Screen, closing.
#include "engine/draw/Window.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.hpp"
#include "engine/input/InputBackend.hpp"
#include "engine/core/World.hpp"

namespace {

using engine::PointerEvent;
using engine::Vec2;

// A window with no platform behind it: the test plays the platform.
class BareWindow final : public engine::Window {
 public:
  // There is no device to hand out, so a call ends the process; the tests below never ask for one.
  engine::RenderDevice& device() override { std::abort(); }
  void PollEvents() override {}
  void WaitEvents(double) override {}
  void Present() override {}
};

class Recorder final : public engine::InputBackend {
 public:
  std::vector<PointerEvent> Take() {
    std::vector<PointerEvent> out;
    Collect(engine::WorldClock{}, out);
    return out;
  }
};

struct WindowTest : ::testing::Test {
  // The screen size is process-wide, so the initialisers save it before HandleFramebufferSize
  // overwrites it, and the destructor puts it back. The framebuffer is twice the window each way,
  // so positions in these tests double and then flip: window (10, 20) becomes screen (20, 1920 -
  // 40) = (20, 1880).
  WindowTest() : width_(engine::Screen::width()), height_(engine::Screen::height()) {
    window.HandleWindowSize(540, 960);
    window.HandleFramebufferSize(1080, 1920);
    window.SetInputBackend(&input);
    window.SetPauseHandler([this](bool paused) { pauses.push_back(paused); });
  }
  ~WindowTest() override { engine::Screen::SetSize(width_, height_); }

  BareWindow window;
  Recorder input;
  std::vector<bool> pauses;

 private:
  int width_, height_;
};

TEST_F(WindowTest, MapsWindowPositionsToScreenPixelsFromTheBottom) {
  struct Case {
    double x, y;
    int32_t ww, wh, fw, fh;
    Vec2 screen;
  };
  // The flip uses the framebuffer height after scaling: in the fourth case 200 x 1920 / 960 = 400,
  // and 1920 - 400 = 1520. A window size of zero gives no ratio, so the last case expects a scale
  // of one: 300 - 10 = 290.
  const std::vector<Case> cases = {
      {0, 0, 540, 960, 540, 960, {0, 960}},
      {540, 960, 540, 960, 540, 960, {540, 0}},
      {100.5, 200.25, 540, 960, 540, 960, {100.5f, 759.75f}},
      {100, 200, 540, 960, 1080, 1920, {200, 1520}},  // twice as many pixels as window units
      {10, 10, 0, 0, 300, 300, {10, 290}},              // no window size known yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::Window::ToScreenPixels(c.x, c.y, c.ww, c.wh, c.fw, c.fh), c.screen) << c.x << "," << c.y;
}

TEST_F(WindowTest, LeftButtonAndMovesBecomePointerZero) {
  window.HandleCursorMove(10, 20);
  window.HandleMouseButton(true, 10, 20);
  window.HandleMouseButton(true, 10, 20);  // a repeat is not a second press
  window.HandleCursorMove(30, 40);
  window.HandleMouseButton(false, 30, 40);
  const auto events = input.Take();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (PointerEvent{PointerEvent::Type::Move, 0, {20, 1880}}));
  EXPECT_EQ(events[1], (PointerEvent{PointerEvent::Type::Press, 0, {20, 1880}}));
  EXPECT_EQ(events[2], (PointerEvent{PointerEvent::Type::Move, 0, {60, 1840}}));
  EXPECT_EQ(events[3], (PointerEvent{PointerEvent::Type::Release, 0, {60, 1840}}));
}

TEST_F(WindowTest, FocusAndMinimisingPauseAndResumeOnce) {
  window.HandleFocus(false);
  window.HandleFocus(false);
  window.HandleIconify(true);   // still paused: no second event
  window.HandleFocus(true);     // still minimised
  EXPECT_TRUE(window.paused());
  // Lost focus and minimising are separate reasons to pause, and the window resumes only when
  // neither holds. This call clears the last one, so five calls yield one true and one false.
  window.HandleIconify(false);
  EXPECT_FALSE(window.paused());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, LosingFocusWhilePressedReleasesThePointer) {
  window.HandleMouseButton(true, 5, 5);
  // Losing focus must end the press by itself, as no button-up is fed in here. It also has to
  // forget that the button was down; otherwise the press at (6, 6) would be dropped as a repeat.
  window.HandleFocus(false);
  window.HandleFocus(true);
  window.HandleMouseButton(true, 6, 6);
  const auto events = input.Take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].type, PointerEvent::Type::Release);
  EXPECT_EQ(events[2].type, PointerEvent::Type::Press);
}

TEST_F(WindowTest, FramebufferSizeIsTheScreenSizeAndMinimisedSizesAreIgnored) {
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 1920);
  // A zero size has to leave both the Screen and the window's own framebuffer size at 1080 x 1920.
  window.HandleFramebufferSize(0, 0);
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(window.framebufferHeight(), 1920);
  window.HandleFramebufferSize(800, 600);
  EXPECT_EQ(engine::Screen::width(), 800);
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 800, 600}));
}

TEST_F(WindowTest, CloseIsRequestedAndNothingIsFedWithoutABackend) {
  EXPECT_FALSE(window.closeRequested());
  window.HandleCloseRequest();
  EXPECT_TRUE(window.closeRequested());
  window.SetInputBackend(nullptr);
  // A press made while no backend is attached is lost, not kept for later, so the reattached
  // recorder has nothing to hand over.
  window.HandleMouseButton(true, 1, 1);
  window.SetInputBackend(&input);
  EXPECT_TRUE(input.Take().empty());
}

}  // namespace
