#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital balance --check FILE.json`: plays the runs of a targets file and names
// every target missed.
int RunBalance(const std::vector<std::string>& args);
std::string BalanceHelp();

}  // namespace app
