#pragma once
// Counts calls of the global operator new while a counter is alive (main thread).
namespace engine::animation_test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  long count() const;
};

}  // namespace engine::animation_test
