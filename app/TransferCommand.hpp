#pragma once
// `hospital export` and `hospital import`: the progress codes of the game's
// settings pop-up on the command line, so progress moves between the desktop and
// the browser (or another machine) in both directions.
#include <string>
#include <vector>

namespace app {

std::string ExportHelp();
std::string ImportHelp();
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);

}  // namespace app
