#pragma once
// The sim's timeline: one row of numbers every few game seconds under named
// columns. Written as CSV by the sim, read back by `hospital plot`.
#include <string>
#include <vector>

namespace app {

struct Timeline {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;

  // Index of a column, or -1.
  int Column(const std::string& name) const;
};

// The columns the sim writes, in order, each with what it holds (for --help and the README).
struct TimelineColumn {
  const char* name;
  const char* meaning;
};
const std::vector<TimelineColumn>& TimelineColumns();

// Reads a CSV written by the sim (a header line, then numbers). False with `error`
// naming the file and the line when it cannot.
bool ReadTimeline(const std::string& path, Timeline& out, std::string& error);

}  // namespace app
