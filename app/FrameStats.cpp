/*
 * Adds up frame times in two sets of sums, one emptied by each window report and one kept for the
 * whole run. Add feeds both, and Format turns either into the same line of averages.
 */
#include "app/FrameStats.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace app {

void FrameStats::Add(Duration update, Duration render, Duration present) {
  const double u = std::chrono::duration<double>(update).count();
  const double r = std::chrono::duration<double>(render).count();
  const double p = std::chrono::duration<double>(present).count();
  for (Sums* s : {&window_, &total_}) {
    ++s->frames;
    s->update += u;
    s->render += r;
    s->present += p;
    // Leaves out the presenting time, so the worst frame is comparable with the cpu/frame average.
    s->worstFrame = std::max(s->worstFrame, u + r);
  }
}

std::string FrameStats::Format(const Sums& s, double wallSeconds) {
  if (s.frames == 0) return "no frames";
  const double n = static_cast<double>(s.frames);
  // The rate comes from wall time, not from the summed parts: 300 frames in 5 s print as 60 fps.
  // Seconds are scaled by 1e3 into milliseconds.
  return fmt::format("{:6.1f} fps   update {:6.3f} ms   render {:6.3f} ms   cpu/frame {:6.3f} ms (worst {:.3f})   present {:6.3f} ms",
                     wallSeconds > 0 ? n / wallSeconds : 0.0, s.update / n * 1e3, s.render / n * 1e3,
                     (s.update + s.render) / n * 1e3, s.worstFrame * 1e3, s.present / n * 1e3);
}

std::string FrameStats::TakeWindowReport(double wallSeconds) {
  std::string line = Format(window_, wallSeconds);
  window_ = {};
  return line;
}

std::string FrameStats::Summary(double wallSeconds) const {
  return fmt::format("{} frames in {:.1f} s: {}", total_.frames, wallSeconds, Format(total_, wallSeconds));
}

}  // namespace app
