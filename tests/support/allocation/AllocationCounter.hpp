#pragma once
// Counts heap allocations made while an instance is alive (a program that links
// this replaces the global allocation functions).
namespace testing_support {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  long count() const;
};

}  // namespace testing_support
