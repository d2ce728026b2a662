#pragma once
// Counts heap allocations made while an instance is alive (this test program
// replaces the global allocation functions).
namespace draw_tests {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  long count() const;
};

}  // namespace draw_tests
