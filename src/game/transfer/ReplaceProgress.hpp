#pragma once
// Replacing the player's progress by a code's values. Like starting a new game, it
// can only happen between runs of the game (every object holds values read from the
// store), and how depends on where the game runs (the desktop moves the store file
// aside, the browser keeps the old progress under a backup key), so the host that
// runs the game installs how; the game only asks.
#include <functional>
#include <utility>

#include "src/game/transfer/ProgressCode.hpp"

class ReplaceProgress {
 public:
  using Handler = std::function<void(ProgressCode::Values)>;

  // The host's way of restarting with the values; empty: progress cannot be replaced here.
  static void SetHandler(Handler handler) { Slot() = std::move(handler); }
  static bool Available() { return static_cast<bool>(Slot()); }
  // Asks the host to restart the game with `values` after this frame. False when it cannot.
  static bool Request(ProgressCode::Values values) {
    if (!Slot()) return false;
    Slot()(std::move(values));
    return true;
  }

 private:
  static Handler& Slot() {
    static Handler handler;
    return handler;
  }
};
