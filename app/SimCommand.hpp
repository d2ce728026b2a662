#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.hpp"

namespace app {

// `hospital sim`: runs the game headless at a fixed step, faster than real time.
// `store`, when given, replaces the SQLite store of the data directory (tests).
int RunSim(const std::vector<std::string>& args, std::unique_ptr<engine::SettingsBackend> store = nullptr);
std::string SimHelp();

}  // namespace app
