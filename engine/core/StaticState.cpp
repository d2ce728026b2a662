/*
 * Collects reset callbacks and runs them in registration order, keeping them for later runs.
 */
#include "engine/core/StaticState.hpp"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
  // Never deleted, so destructors that run at exit can still reach the list.
  static auto* resets = new std::vector<std::function<void()>>();
  return *resets;
}
}  // namespace

void StaticState::OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticState::ResetAll() {
  for (auto& r : Resets()) r();
}

}  // namespace engine
