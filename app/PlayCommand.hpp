#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital play`: the game in a desktop window, played with the mouse.
int RunPlay(const std::vector<std::string>& args);
std::string PlayHelp();

}  // namespace app
