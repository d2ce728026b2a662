#pragma once
// `hospital export` and `hospital import`: the progress codes of the game's
// settings pop-up on the command line, so progress moves between the desktop and
// the browser (or another machine) in both directions.
#include <string>
#include <vector>

#include "src/game/transfer/ProgressCode.hpp"

namespace app {

// Replaces the progress stored in `dataDir` by `values`: the earlier store is moved
// aside first (its new name in `movedTo`, empty when there was none), then a new
// one holds the values. False with `error` set when the store could not be moved
// (a running game holds it) or written; a store not moved is left as it was.
bool ReplaceStoredProgress(const std::string& dataDir, const ProgressCode::Values& values, std::string* movedTo,
                           std::string* error);

std::string ExportHelp();
std::string ImportHelp();
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);

}  // namespace app
