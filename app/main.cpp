// The `hospital` command.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/BalanceCommand.hpp"
#include "app/CheckCommand.hpp"
#include "app/PlayCommand.hpp"
#include "app/PlotCommand.hpp"
#include "app/ScreenshotCommand.hpp"
#include "app/SimCommand.hpp"
#include "app/SweepCommand.hpp"
#include "app/TransferCommand.hpp"

namespace {

// Printed on stdout as the head of the full help, and on stderr when the command is missing or
// unknown. The command list is plain text, so a new command must be added here by hand as well as
// in Help and main.
const char* kUsage =
    "usage: hospital <command> [options]\n\n"
    "The hospital idle game and its tools.\n\n"
    "commands:\n"
    "  play       play the game in a window\n"
    "  sim        run the game headless, faster than real time\n"
    "  screenshot run the game headless, then write one frame as a PNG\n"
    "  plot       draw a sim timeline as an SVG picture\n"
    "  sweep      play every combination of content values over seeds, one CSV row per run\n"
    "  balance    check the pacing against a targets file\n"
    "  check      load the content and check it, without playing\n"
    "  export     print the progress of a store as a code\n"
    "  import     replace the progress of a store by a code's\n"
    "  help       show this help, or 'hospital help <command>'\n\n"
    "Run 'hospital <command> --help' for the options of a command.\n";

// Looks only at the first argument and prints that command's own help text. With no argument, or
// one that names no command, control falls through to the end, where the usage and all the help
// texts are printed together. That last call needs one placeholder per text: a new command adds
// both a {} and an argument. The result is 0 on every path.
int Help(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "play") {
    fmt::print("{}", app::PlayHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "sim") {
    fmt::print("{}", app::SimHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "screenshot") {
    fmt::print("{}", app::ScreenshotHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "plot") {
    fmt::print("{}", app::PlotHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "sweep") {
    fmt::print("{}", app::SweepHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "balance") {
    fmt::print("{}", app::BalanceHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "check") {
    fmt::print("{}", app::CheckHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "export") {
    fmt::print("{}", app::ExportHelp());
    return 0;
  }
  if (!args.empty() && args[0] == "import") {
    fmt::print("{}", app::ImportHelp());
    return 0;
  }
  // The full help documents every command and its options.
  fmt::print("{}\n{}\n{}\n{}\n{}\n{}\n{}\n{}\n{}\n{}", kUsage, app::PlayHelp(), app::SimHelp(),
             app::ScreenshotHelp(), app::PlotHelp(), app::SweepHelp(), app::BalanceHelp(), app::CheckHelp(),
             app::ExportHelp(), app::ImportHelp());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program's own name, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    fmt::print(stderr, "{}", kUsage);
    return 2;
  }
  // Copied before the erase, which would invalidate a reference to the first element. For
  // "hospital sim --help", `command` becomes "sim" and `args` keeps only "--help", which the
  // command then handles itself.
  std::string command = args.front();
  args.erase(args.begin());
  // What follows the help word is passed on, so "hospital help plot" reaches Help with "plot" in
  // front.
  if (command == "--help" || command == "-h" || command == "help") return Help(args);
  // Each command's return value becomes the exit code of the process.
  if (command == "play") return app::RunPlay(args);
  if (command == "export") return app::RunExport(args);
  if (command == "import") return app::RunImport(args);
  if (command == "sim") return app::RunSim(args);
  if (command == "screenshot") return app::RunScreenshot(args);
  if (command == "plot") return app::RunPlot(args);
  if (command == "sweep") return app::RunSweep(args);
  if (command == "balance") return app::RunBalance(args);
  if (command == "check") return app::RunCheck(args);
  // Wrong usage goes to stderr with exit code 2, as for a missing command.
  fmt::print(stderr, "hospital: unknown command '{}'\n\n{}", command, kUsage);
  return 2;
}
