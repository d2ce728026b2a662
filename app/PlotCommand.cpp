/*
 * Turns the arguments of the plot command into one SVG file. The input path is the first argument
 * and the rest are parsed as options; then the timeline is read, checked and drawn, each step
 * running only if the one before succeeded. The return value is the exit code: 0 for success or
 * help, 2 for bad arguments or an unusable timeline, 1 when writing the plot fails.
 */
#include "app/PlotCommand.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "app/CommandLine.hpp"
#include "app/PlotWriter.hpp"
#include "app/Timeline.hpp"

namespace app {

namespace {
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"out", "FILE.svg", "where to write the picture (required)"},
      {"title", "TEXT", "title over the plot (default: the timeline's file name)"},
      {"help", "", "show this help"},
  };
  return specs;
}
}  // namespace

std::string PlotHelp() {
  return "usage: hospital plot TIMELINE.csv --out FILE.svg [--title TEXT]\n\n"
         "Draws a timeline written by 'hospital sim --timeline' as an SVG picture (open\n"
         "it in any browser): money, income per minute, the purchases of each track as\n"
         "ticks and the level-ups, over game time.\n\n"
         "options:\n" + FormatOptions(Options());
}

int RunPlot(const std::vector<std::string>& args) {
  // Without a leading file name only --help is served. rfind with position 0 tests just the start
  // of the string, so '--out' matches but 'a--b.csv' does not.
  if (args.empty() || args[0].rfind("--", 0) == 0) {
    CommandLine cl;
    std::string error;
    if (cl.Parse(args, Options(), error) && cl.Has("help")) {
      fmt::print("{}", PlotHelp());
      return 0;
    }
    fmt::print(stderr, "hospital plot: the timeline file comes first: hospital plot TIMELINE.csv --out FILE.svg\n");
    return 2;
  }
  const std::string input = args[0];
  CommandLine cl;
  std::string error;
  if (!cl.Parse({args.begin() + 1, args.end()}, Options(), error)) {
    fmt::print(stderr, "hospital plot: {}\n(see 'hospital plot --help')\n", error);
    return 2;
  }
  auto out = cl.Get("out");
  if (!out) {
    fmt::print(stderr, "hospital plot: --out FILE.svg is required\n");
    return 2;
  }
  Timeline timeline;
  if (!ReadTimeline(input, timeline, error)) {
    fmt::print(stderr, "hospital plot: {}\n", error);
    return 2;
  }
  // WritePlot makes the same check again; doing it here lets the message name the input file and
  // gives exit code 2 instead of 1.
  if (!CanPlot(timeline, error)) {
    fmt::print(stderr, "hospital plot: {}: {}\n", input, error);
    return 2;
  }
  const std::string title = cl.Get("title").value_or(std::filesystem::path(input).filename().string());
  if (!WritePlot(*out, timeline, title, error)) {
    fmt::print(stderr, "hospital plot: {}\n", error);
    return 1;
  }
  fmt::print("wrote {} ({} rows)\n", *out, timeline.rows.size());
  return 0;
}

}  // namespace app
