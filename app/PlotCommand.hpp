#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital plot TIMELINE.csv --out FILE.svg`: draws a sim timeline.
int RunPlot(const std::vector<std::string>& args);
std::string PlotHelp();

}  // namespace app
