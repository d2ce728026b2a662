#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital sweep`: every combination of content values, played over seeds in
// separate processes, one CSV row per run.
int RunSweep(const std::vector<std::string>& args);
std::string SweepHelp();

}  // namespace app
