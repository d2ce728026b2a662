#pragma once
// Starting over from an empty store. What that means depends on where the game
// runs (the desktop moves the store file aside, the browser keeps the old progress
// under a backup key) and it can only happen between frames, so the host that runs
// the game installs how; the game only asks.
#include <functional>

class NewGame {
 public:
  using Handler = std::function<void()>;

  // The host's way of starting over; empty: no new game can be started here.
  static void SetHandler(Handler handler) { Slot() = std::move(handler); }
  static bool Available() { return static_cast<bool>(Slot()); }
  // Asks the host to start a new game after this frame. False when none can be.
  static bool Request() {
    if (!Slot()) return false;
    Slot()();
    return true;
  }

 private:
  static Handler& Slot() {
    static Handler handler;
    return handler;
  }
};
