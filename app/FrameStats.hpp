#pragma once
// What `hospital play --stats` reports: the CPU time of each frame split into the
// game update (everything but drawing), the render submission and presenting, with
// a line every few seconds and a summary at the end.
#include <chrono>
#include <cstdint>
#include <string>

namespace app {

class FrameStats {
 public:
  using Duration = std::chrono::nanoseconds;

  void Add(Duration update, Duration render, Duration present);
  // A one-line report of the frames since the last call (and resets that window).
  std::string TakeWindowReport(double wallSeconds);
  std::string Summary(double wallSeconds) const;
  uint64_t frames() const { return total_.frames; }

 private:
  struct Sums {
    uint64_t frames = 0;
    double update = 0, render = 0, present = 0;  // seconds
    double worstFrame = 0;
  };
  static std::string Format(const Sums& s, double wallSeconds);

  Sums window_, total_;
};

}  // namespace app
