#pragma once
// Runs many `hospital sim` runs as separate processes, a few at a time, each with
// its own fresh settings store, and collects the JSON report of each. Separate
// processes keep runs apart (every run starts from the same empty store and the
// game's static state) and use every core.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

struct SimRun {
  std::vector<std::string> args;  // after "sim"; the batch adds --data-dir and --report
};

struct SimResult {
  bool ok = false;
  int exitCode = -1;
  nlohmann::json report;  // the run's --report
  std::string errorText;  // the run's error output when it failed
};

// Runs every run, at most `jobs` at once, drawing a progress bar on stderr when it
// is a terminal. False with `error` when the batch could not start at all.
bool RunSimBatch(const std::vector<SimRun>& runs, int jobs, std::vector<SimResult>& results, std::string& error);

// The executable of this process, for running itself.
std::string SelfExecutable();

// Splits "1-5" or "1,3,7" (or a mix, "1-3,9") into numbers; false when malformed.
bool ParseNumberList(const std::string& text, std::vector<long long>& out);

}  // namespace app
