#pragma once
// The --set option that sim, screenshot and play share: content changes for one run.
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "engine/content/ContentOverrides.hpp"

namespace app {

OptionSpec SetOptionSpec();
// Reads every --set of the command line; false with `error` for the first malformed one.
bool ReadSetOptions(const CommandLine& cl, std::vector<engine::FieldOverride>& out, std::string& error);

}  // namespace app
