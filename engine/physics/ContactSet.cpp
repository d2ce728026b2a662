#include "engine/physics/ContactSet.hpp"

#include <algorithm>

namespace engine {

bool ContactSet::Touch(uint64_t serialA, uint64_t serialB) {
  Key key{std::min(serialA, serialB), std::max(serialA, serialB)};
  current_.push_back(key);
  return !std::binary_search(previous_.begin(), previous_.end(), key);
}

void ContactSet::EndStep() {
  std::sort(current_.begin(), current_.end());
  // Swapping keeps both buffers' capacity, so steady play does not allocate.
  previous_.swap(current_);
  current_.clear();
}

}  // namespace engine
