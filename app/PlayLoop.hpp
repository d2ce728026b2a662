#pragma once
// The game in a window: each pass delivers the window's events, plays the real
// time since the last frame in fixed game steps (engine/draw/FixedSteps.hpp: at most
// four per frame, so a stall slows the game instead of jumping it ahead), draws the
// latest state and shows the frame; while paused (minimised or unfocused) the world
// stands still and the window is only redrawn now and then. One pass is one call,
// so a browser's frame callback can drive it; the desktop loop adds frame pacing.
// While the settings store cannot write, a notice says so over the game.
#include <chrono>
#include <functional>
#include <memory>

#include "app/FrameStats.hpp"
#include "app/StoreNotice.hpp"

namespace engine {
class FixedSteps;
class Window;
}

namespace app {

class GameHost;

class PlayLoop {
 public:
  PlayLoop(GameHost& host, engine::Window& window, bool stats);
  ~PlayLoop();
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // One pass; false once the window has asked to close (or a stop was requested).
  bool RunFrame();
  // Asks the loop to end as if the window had been closed; safe in a signal handler.
  static void RequestStop();
  // Ends the loop after the current pass once `done` says so, the window staying open.
  void EndWhen(std::function<bool()> done) { endWhen_ = std::move(done); }
  // Passes at the game's target frame rate until the window closes.
  void Run();

 private:
  using Clock = std::chrono::steady_clock;
  void Report(Clock::time_point now, bool final);

  std::function<bool()> endWhen_;
  GameHost& host_;
  engine::Window& window_;
  bool stats_;
  FrameStats frameStats_;
  std::unique_ptr<engine::FixedSteps> steps_;
  StoreNotice storeNotice_;
  Clock::time_point started_, lastFrame_, lastReport_;
};

}  // namespace app
