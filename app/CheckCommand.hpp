#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital check`: loads the content and checks it, without playing.
int RunCheck(const std::vector<std::string>& args);
std::string CheckHelp();

}  // namespace app
