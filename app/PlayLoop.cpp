/*
 * Drives a game in a window frame by frame: take events, step the world by the time that passed,
 * present, then sleep until the pacer's next frame. The constructor plugs the window's input,
 * pause handler and device into the host's world and the destructor unplugs them, so host and
 * window must outlive the loop. Run ends when RunFrame returns false, after a close request or
 * when the caller's end condition holds.
 */
#include "app/PlayLoop.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <thread>

#include "app/GameHost.hpp"
#include "engine/draw/FixedSteps.hpp"
#include "engine/draw/FramePacer.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/Window.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace app {

namespace {

constexpr double kPausedRedraw = 0.1;
constexpr double kReportEvery = 5.0;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Written from a signal handler, where a volatile sig_atomic_t is one of the few things that may
// portably be changed.
volatile std::sig_atomic_t stopRequested = 0;

}  // namespace

void PlayLoop::RequestStop() { stopRequested = 1; }

PlayLoop::PlayLoop(GameHost& host, engine::Window& window, bool stats) : host_(host), window_(window), stats_(stats) {
  engine::World& world = host.world();
  auto& input = world.GetSystem<engine::InputSystem>().SetBackend(std::make_unique<engine::InputBackend>());
  // The input system owns the backend and the window just borrows its address, which is why the
  // destructor clears it.
  window.SetInputBackend(&input);
  window.SetPauseHandler([this](bool paused) { host_.Pause(paused); });
  world.GetSystem<engine::FrameRenderer>().SetDevice(&window.device());
  steps_ = std::make_unique<engine::FixedSteps>(world);
  started_ = lastFrame_ = lastReport_ = Clock::now();
}

PlayLoop::~PlayLoop() {
  window_.SetInputBackend(nullptr);
  window_.SetPauseHandler(nullptr);
  steps_.reset();
  if (auto* renderer = host_.world().FindSystem<engine::FrameRenderer>()) renderer->SetDevice(nullptr);
}

bool PlayLoop::RunFrame() {
  // A stop signal is turned into a close request here, on the loop's own thread, and then takes
  // the same path as closing the window.
  if (stopRequested) window_.HandleCloseRequest();
  if (endWhen_ && endWhen_()) return false;
  engine::World& world = host_.world();
  auto& renderer = world.GetSystem<engine::FrameRenderer>();
  storeNotice_.Show(engine::SettingsStore::Instance().WritesFailing());
  if (window_.paused()) {
    window_.WaitEvents(kPausedRedraw);
    if (window_.closeRequested()) return false;
    renderer.Render();
    window_.Present();
    // Moving the frame time along during a pause keeps it out of the next step: after a minute
    // away, the game does not see 60 s of elapsed time.
    lastFrame_ = Clock::now();
    steps_->Reset();
    return true;
  }
  window_.PollEvents();
  if (window_.closeRequested()) return false;
  const Clock::time_point now = Clock::now();
  const double elapsed = Seconds(now - lastFrame_);
  lastFrame_ = now;

  steps_->Frame(elapsed);
  const Clock::time_point stepped = Clock::now();
  window_.Present();
  const Clock::time_point presented = Clock::now();
  if (stats_) {
    const auto render = renderer.lastSubmitTime();
    const auto step = std::chrono::duration_cast<FrameStats::Duration>(stepped - now);
    // The step time includes rendering, so that part is taken off: 9 ms with 3 ms of rendering
    // counts as 6 ms of update. Zero is the floor if the render time is the larger.
    frameStats_.Add(step > render ? step - render : FrameStats::Duration{0}, render,
                    std::chrono::duration_cast<FrameStats::Duration>(presented - stepped));
    Report(presented, false);
  }
  return true;
}

void PlayLoop::Run() {
  engine::FramePacer pacer;
  while (RunFrame()) {
    // A paused frame has already waited for events, so it skips the pacer's sleep.
    if (window_.paused()) continue;
    std::this_thread::sleep_until(pacer.Next(Clock::now(), host_.world().clock().targetFrameRate));
  }
  if (stats_) Report(Clock::now(), true);
}

void PlayLoop::Report(Clock::time_point now, bool final) {
  if (final) {
    fmt::print("{}\n", frameStats_.Summary(Seconds(now - started_)));
    return;
  }
  const double since = Seconds(now - lastReport_);
  if (since < kReportEvery) return;
  // Uses the measured time, which is a little over 5 s, instead of the nominal interval.
  fmt::print("{}\n", frameStats_.TakeWindowReport(since));
  // Makes the line appear at once when the output goes to a pipe or file.
  std::fflush(stdout);
  lastReport_ = now;
}

}  // namespace app
