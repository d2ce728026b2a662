/*
 * Moves progress between the settings store and a one-line text code. Export opens the store,
 * collects its values and prints them as a code; import decodes a code first and only then swaps
 * the store through ReplaceStoredProgress. Both commands share one option list and one argument
 * splitter, and both reach the store through the single SettingsStore instance, which has to be
 * opened on a directory before use and closed after. They return 2 for wrong usage, 1 when the
 * work itself fails and 0 otherwise.
 */
#include "app/TransferCommand.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"
#include "app/StoreReset.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/SqliteSettingsBackend.hpp"
#include "src/game/transfer/ProgressCode.hpp"

namespace app {

namespace {

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"data-dir", "DIR", "where the settings store lives (default: $XDG_DATA_HOME/hospital)"},
      {"help", "", "show this help"},
  };
  return specs;
}

// Splits the arguments before parsing, since CommandLine gets only options and their values. With
// "CODE --data-dir d", `positional` receives CODE and the parser sees "--data-dir d". A parse
// error is printed here, so callers only return their exit code.
bool ParseArgs(const char* command, const std::vector<std::string>& args, CommandLine& cl,
               std::vector<std::string>& positional, std::string& dataDir) {
  // The code (or file) is the one argument that is not an option or an option's value.
  std::vector<std::string> options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) != 0) {
      positional.push_back(args[i]);
      continue;
    }
    options.push_back(args[i]);
    // The value is taken along with its option, or it would be counted as the code. A trailing
    // --data-dir without a value goes to the parser alone.
    if (args[i] == "--data-dir" && i + 1 < args.size()) options.push_back(args[++i]);
  }
  std::string error;
  if (!cl.Parse(options, Options(), error)) {
    fmt::print(stderr, "hospital {}: {}\n(see 'hospital {} --help')\n", command, error, command);
    return false;
  }
  // An empty string stands for an option not given; the result can still be empty, which both
  // commands test for.
  dataDir = GameHost::ResolveDataDir(cl.Get("data-dir").value_or(""));
  return true;
}

// The error_code overload keeps exists from throwing: a path that cannot be examined counts as no
// store.
bool StoreExists(const std::string& dataDir) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(dataDir) / engine::SqliteSettingsBackend::kFileName, ec);
}

// A code given as it is, or the name of a file that holds one.
std::string CodeFrom(const std::string& argument) {
  std::error_code ec;
  // The prefix is tested first, so a code is never looked up as a path. An argument that is
  // neither a code nor a regular file is returned as it is and left for ProgressCode::Read to
  // judge.
  if (argument.rfind("HOSPITAL-", 0) == 0 || !std::filesystem::is_regular_file(argument, ec)) return argument;
  std::ifstream file(argument);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// The order matters: the old store must be out of the way before Open, so that the values land in
// a new store instead of mixing with the earlier ones. `movedTo` and `error` are written without a
// null check, so both must point to strings.
bool ReplaceStoredProgress(const std::string& dataDir, const ProgressCode::Values& values, std::string* movedTo,
                           std::string* error) {
  movedTo->clear();
  // Only Failed stops the import; having had no store to move is fine and leaves `movedTo` empty.
  if (MoveStoreAside(dataDir, movedTo, error) == StoreReset::Failed) return false;
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (!store.Open(dataDir, error)) return false;
  ProgressCode::Apply(values, store);
  const bool saved = store.Save();
  // Close stands first in the condition so that it runs even after a failed Save; otherwise the
  // shared store would stay open.
  if (!store.Close() || !saved) {
    *error = "the new progress could not be written to " + dataDir;
    return false;
  }
  return true;
}

std::string ExportHelp() {
  return "usage: hospital export [--data-dir DIR]\n\n"
         "Prints the progress of the settings store as one line of text, a code that\n"
         "'hospital import' or the game's \"paste progress\" (desktop or browser) takes.\n"
         "A store that a running game holds cannot be read: close the game first.\n\n"
         "options:\n" + FormatOptions(Options());
}

std::string ImportHelp() {
  return "usage: hospital import CODE|FILE [--data-dir DIR]\n\n"
         "Replaces the progress of the settings store by a code's (from 'hospital export'\n"
         "or the game's \"copy progress\"). The earlier store is moved aside, never\n"
         "deleted. A damaged, foreign or newer code is refused and nothing changes; so\n"
         "is any code while a running game holds the store.\n\n"
         "options:\n" + FormatOptions(Options());
}

int RunExport(const std::vector<std::string>& args) {
  CommandLine cl;
  std::vector<std::string> positional;
  std::string dataDir, error;
  if (!ParseArgs("export", args, cl, positional, dataDir)) return 2;
  if (cl.Has("help")) {
    fmt::print("{}", ExportHelp());
    return 0;
  }
  if (!positional.empty()) {
    fmt::print(stderr, "hospital export: unexpected argument '{}'\n", positional.front());
    return 2;
  }
  // Tested before Open, which also serves to start a new store during an import; export should
  // only read one that is already there.
  if (dataDir.empty() || !StoreExists(dataDir)) {
    fmt::print(stderr, "hospital export: no settings store in {}\n", dataDir.empty() ? "(no data directory)" : dataDir);
    return 1;
  }
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (!store.Open(dataDir, &error)) {
    fmt::print(stderr, "hospital export: {}\n", error);
    return 1;
  }
  fmt::print("{}\n", ProgressCode::Make(ProgressCode::Collect(store)));
  store.Close();
  return 0;
}

int RunImport(const std::vector<std::string>& args) {
  CommandLine cl;
  std::vector<std::string> positional;
  std::string dataDir, error;
  if (!ParseArgs("import", args, cl, positional, dataDir)) return 2;
  if (cl.Has("help")) {
    fmt::print("{}", ImportHelp());
    return 0;
  }
  if (positional.size() != 1) {
    fmt::print(stderr, "hospital import: give one CODE or FILE\n(see 'hospital import --help')\n");
    return 2;
  }
  if (dataDir.empty()) {
    fmt::print(stderr, "hospital import: no data directory: set --data-dir, HOSPITAL_DATA_DIR or HOME\n");
    return 1;
  }
  // Decoding comes before anything touches the disk, so a refused code leaves the store where it
  // is.
  const ProgressCode::Reading reading = ProgressCode::Read(CodeFrom(positional.front()));
  if (!reading.values) {
    fmt::print(stderr, "hospital import: refused: {}; nothing was changed\n", reading.error);
    return 1;
  }
  std::string movedTo;
  if (!ReplaceStoredProgress(dataDir, *reading.values, &movedTo, &error)) {
    fmt::print(stderr, "hospital import: refused: {}; nothing was changed\n", error);
    return 1;
  }
  if (!movedTo.empty()) fmt::print("the earlier store is kept as {}\n", movedTo);
  fmt::print("imported: {}\n", ProgressCode::Describe(ProgressCode::Summarise(*reading.values)));
  return 0;
}

}  // namespace app
