#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital sim`: runs the game headless at a fixed step, faster than real time.
int RunSim(const std::vector<std::string>& args);
std::string SimHelp();

}  // namespace app
