#pragma once
// Which collider pairs overlapped in the last physics step, so a step can tell the
// overlaps that just began from the ones that continue. Pairs are keyed by the
// colliders' registration serials: a collider that is disabled and enabled again gets
// a new serial, so its overlaps count as new.
#include <cstdint>
#include <vector>

namespace engine {

class ContactSet {
 public:
  void BeginStep() { current_.clear(); }
  // Records the pair as overlapping in this step; true when it did not overlap in the last one.
  bool Touch(uint64_t serialA, uint64_t serialB);
  // This step's pairs become the ones the next step compares against.
  void EndStep();
  std::size_t size() const { return previous_.size(); }

 private:
  struct Key {
    uint64_t low;
    uint64_t high;
    auto operator<=>(const Key&) const = default;
  };
  std::vector<Key> previous_;  // sorted
  std::vector<Key> current_;
};

}  // namespace engine
