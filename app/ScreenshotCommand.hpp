#pragma once
#include <string>
#include <vector>

namespace app {

// `hospital screenshot`: runs the game headless, then draws one frame into a PNG.
int RunScreenshot(const std::vector<std::string>& args);
std::string ScreenshotHelp();

}  // namespace app
