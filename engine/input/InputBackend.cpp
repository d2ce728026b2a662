/*
 * Hands the fed events over in arrival order, then empties the queue so none is delivered twice.
 */
#include "engine/input/InputBackend.hpp"

namespace engine {

void InputBackend::Collect(const WorldClock&, std::vector<PointerEvent>& out) {
  out.insert(out.end(), fed_.begin(), fed_.end());
  fed_.clear();
}

}  // namespace engine
