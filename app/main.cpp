// The `hospital` command.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/SimCommand.hpp"

namespace {

const char* kUsage =
    "usage: hospital <command> [options]\n\n"
    "The hospital idle game and its tools.\n\n"
    "commands:\n"
    "  sim        run the game headless, faster than real time\n"
    "  help       show this help, or 'hospital help <command>'\n\n"
    "Run 'hospital <command> --help' for the options of a command.\n";

int Help(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "sim") {
    fmt::print("{}", app::SimHelp());
    return 0;
  }
  // The full help documents every command and its options.
  fmt::print("{}\n{}", kUsage, app::SimHelp());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    fmt::print(stderr, "{}", kUsage);
    return 2;
  }
  std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") return Help(args);
  if (command == "sim") return app::RunSim(args);
  fmt::print(stderr, "hospital: unknown command '{}'\n\n{}", command, kUsage);
  return 2;
}
