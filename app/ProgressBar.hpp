#pragma once
// A one-line progress bar on stderr, drawn only when stderr is a terminal.
#include <cstdint>

namespace app {

class ProgressBar {
 public:
  ProgressBar(long long total, bool enabled) : total_(total), enabled_(enabled && total > 0) {}
  void Update(long long done);
  void Finish();

 private:
  long long total_;
  bool enabled_;
  int lastPercent_ = -1;
};

}  // namespace app
