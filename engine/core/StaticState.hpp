#pragma once
// Process-wide state (singleton registrations, static events) registers a reset
// here, so a test can start from a clean process state without a new process.
#include <functional>

namespace engine {

class StaticState {
 public:
  static void OnReset(std::function<void()> reset);
  // Runs every registered reset (tests only; a running game never calls it).
  static void ResetAll();
};

}  // namespace engine
