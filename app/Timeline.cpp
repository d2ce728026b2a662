/*
 * Turns CSV text into a table of doubles under named columns. ReadTimeline splits the header and
 * every later line with the same helper, checks each row's width against the header, and stops at
 * the first problem. Columns are looked up by name through Column, so only the place of 'seconds'
 * is fixed. The list in TimelineColumns is not consulted while reading: a file with other column
 * names is accepted too.
 */
#include "app/Timeline.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace app {

int Timeline::Column(const std::string& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return static_cast<int>(i);
  return -1;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<TimelineColumn>& TimelineColumns() {
  static const std::vector<TimelineColumn> columns = {
      {"seconds", "game time of the row"},
      {"money", "the bank's balance"},
      {"hospital_size", "level of the hospital-size track"},
      {"price", "level of the price track"},
      {"speed", "level of the speed track"},
      {"xp_level", "hospital level (0-based)"},
      {"patients_cured", "patients cured so far"},
      {"tap_mult", "tap multiplier"},
      {"cost_hospital_size", "price of the next hospital-size level"},
      {"cost_price", "price of the next price level"},
      {"cost_speed", "price of the next speed level"},
      {"xp", "experience within the level"},
      {"xp_target", "experience at which the level-up becomes available"},
      {"level_up_shown", "1 while the level-up button shows"},
      {"paid_by_patients", "money paid by cured patients so far"},
      {"paid_by_rewards", "money paid by level-up rewards so far"},
      {"patients_waiting", "patients in the line"},
      {"doctors_busy", "doctors with a patient"},
  };
  return columns;
}

namespace {
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  // getline gives no cell after a final comma: "1,2," yields two, and this adds the empty third,
  // so the width check sees a missing last value as a cell.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}
}  // namespace

bool ReadTimeline(const std::string& path, Timeline& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = fmt::format("cannot read the timeline {}: {}", path, std::strerror(errno));
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || line.empty()) {
    error = fmt::format("{}: empty file, expected a header line such as 'seconds,money,...'", path);
    return false;
  }
  if (line.back() == '\r') line.pop_back();
  // From here on a failure leaves `out` with the header and the rows read so far; before this,
  // `out` is untouched.
  out = Timeline{};
  out.columns = SplitCsv(line);
  // Catches both a missing column (-1) and one that stands further right.
  if (out.Column("seconds") != 0) {
    error = fmt::format("{}: line 1: the first column must be 'seconds'", path);
    return false;
  }
  // Blank lines are skipped but still counted, so the number in an error matches the file.
  for (int number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells = SplitCsv(line);
    if (cells.size() != out.columns.size()) {
      error = fmt::format("{}: line {}: {} values for {} columns", path, number, cells.size(), out.columns.size());
      return false;
    }
    std::vector<double> row;
    row.reserve(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      char* end = nullptr;
      const double v = std::strtod(cells[c].c_str(), &end);
      // strtod stops at the first character it cannot use, so "1.5x" leaves `end` on the 'x'; an
      // empty cell ends at once on the terminator and needs its own test.
      if (cells[c].empty() || *end != '\0') {
        error = fmt::format("{}: line {}: column '{}': '{}' is not a number", path, number, out.columns[c], cells[c]);
        return false;
      }
      row.push_back(v);
    }
    out.rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace app
