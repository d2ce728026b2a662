/*
 * Redraws a bar in place on stderr, using a carriage return, whenever the whole percentage
 * changes.
 */
#include "app/ProgressBar.hpp"

#include <cstdio>

namespace app {

void ProgressBar::Update(long long done) {
  if (!enabled_) return;
  int percent = static_cast<int>(done * 100 / total_);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  const int width = 40;
  // Integer division rounds down: 50 percent fills 20 of 40 cells, and 99 percent fills 39.
  int filled = percent * width / 100;
  std::fprintf(stderr, "\r[");
  for (int i = 0; i < width; ++i) std::fputc(i < filled ? '#' : '-', stderr);
  std::fprintf(stderr, "] %3d%%", percent);
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  if (enabled_ && lastPercent_ >= 0) std::fprintf(stderr, "\n");
}

}  // namespace app
