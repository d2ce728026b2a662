/*
 * Turns the arguments of the sim command into player and host options, starts a GameHost and
 * advances its world by a fixed step for a frame count worked out beforehand. In each frame the
 * scripted player acts first, the world steps, and GameReport takes its reading. The report is set
 * up before the host starts, and the figures are taken before the host quits. RunSim returns 2 for
 * arguments it refuses, 1 when the start, a requested file or the final save fails, and 0
 * otherwise.
 */
#include "app/SimCommand.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <cstdio>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"
#include "app/SetOption.hpp"
#include "app/GameReport.hpp"
#include "app/PacingFigures.hpp"
#include "app/PlotWriter.hpp"
#include "app/ProgressBar.hpp"
#include "app/ScriptedPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace app {

namespace {

// Adds the settings of the run under the key "run" beside the pacing figures, so a report tells
// how it was made.
bool WriteReport(const std::string& path, const PacingFigures& pacing, const nlohmann::json& run, std::string& error) {
  nlohmann::json j = PacingJson(pacing);
  j["run"] = run;
  std::ofstream out(path);
  out << j.dump(2) << "\n";
  // Closing flushes the buffer, so a write that fails only then still shows in the stream state
  // tested next.
  out.close();
  if (!out) {
    error = fmt::format("cannot write the report {}: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

// Built once and used by both the parser and the help text. The defaults named here are only
// words; the values in force are set in RunSim, so change both together.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"scene", "NAME|FILE", "scene to run (default: Main, i.e. content/scenes/Main.json)"},
      {"seconds", "S", "game seconds to run (default 10)"},
      {"minutes", "M", "game minutes to run (instead of --seconds)"},
      {"frames", "N", "number of frames to run (instead of --seconds)"},
      {"step", "DT", "fixed time step in seconds, e.g. 1/60 (default 1/60)"},
      {"seed", "N", "seed of the random generator (default 1)"},
      {"data-dir", "DIR", "where the settings store lives (default: $XDG_DATA_HOME/hospital)"},
      {"content", "DIR", "content root (default: the content folder of the build)"},
      {"profile", "idle|casual|engaged", "scripted player: the kind of player (default casual; see below)"},
      {"taps-per-second", "N", "scripted player: taps on the screen per second (default: the profile's, 0: none)"},
      {"policy", "cheapest|none", "scripted player: buy the cheapest affordable upgrade, or nothing (default cheapest)"},
      {"no-level-up", "", "scripted player: never press the level-up button"},
      {"no-player", "", "run without the scripted player"},
      {"away", "SECONDS", "start as if the game had been closed SECONDS ago (pays for the time away)"},
      {"timeline", "FILE", "write a CSV timeline (one row per --timeline-interval seconds)"},
      {"timeline-interval", "S", "seconds between timeline rows (default 10)"},
      {"report", "FILE.json", "write the pacing figures as JSON (keys in the README)"},
      {"plot", "FILE.svg", "draw money, income, purchases and level-ups over time as an SVG picture"},
      SetOptionSpec(),
      {"verbose", "", "log debug messages"},
      {"help", "", "show this help"},
  };
  return specs;
}
}  // namespace

std::string SimHelp() {
  return "usage: hospital sim [options]\n\n"
         "Runs the game headless with a fixed time step, as fast as the machine allows,\n"
         "then sends the quit events, writes the stores and prints a summary.\n\n"
         "options:\n" + FormatOptions(Options()) + "\nprofiles (tap timing and reaction times drawn from --seed):\n" +
         ProfileHelp();
}

// Works in stages: check the options, start the host, step the world, write the reports, quit.
// Nothing is started until the options are accepted, and once the loop has run each path goes
// through Quit.
int RunSim(const std::vector<std::string>& args, std::unique_ptr<engine::SettingsBackend> store) {
  // Errors of the start-up (a store moved aside, bad stored values) count too.
  const int errorsBefore = engine::Log::ErrorCount();
  CommandLine cl;
  std::string error;
  if (!cl.Parse(args, Options(), error)) {
    fmt::print(stderr, "hospital sim: {}\n(see 'hospital sim --help')\n", error);
    return 2;
  }
  if (cl.Has("help")) {
    fmt::print("{}", SimHelp());
    return 0;
  }
  PlayerOptions player;
  const std::string profile = cl.Get("profile").value_or("casual");
  // The profile is applied first, because its tap rate is the default that --taps-per-second may
  // replace below.
  if (!ApplyProfile(profile, player)) {
    fmt::print(stderr, "hospital sim: --profile must be one of {}, got '{}'\n", ProfileNames(), profile);
    return 2;
  }
  // The starting values serve as defaults; -1 marks minutes, frames and away as not given.
  double seconds = 10, minutes = -1, step = 1.0 / 60.0, taps = player.tapsPerSecond, timelineInterval = 10,
         awaySeconds = -1;
  long long frames = -1, seed = 1;
  if (!cl.GetDouble("seconds", seconds, error) || !cl.GetDouble("minutes", minutes, error) ||
      !cl.GetDouble("step", step, error) || !cl.GetInt("frames", frames, error) ||
      !cl.GetInt("seed", seed, error) || !cl.GetDouble("taps-per-second", taps, error) ||
      !cl.GetDouble("timeline-interval", timelineInterval, error) || !cl.GetDouble("away", awaySeconds, error)) {
    fmt::print(stderr, "hospital sim: {}\n", error);
    return 2;
  }
  // --minutes wins over --seconds when both are given.
  if (minutes >= 0) seconds = minutes * 60.0;
  // Frames are tested only when the option is present, since -1 is also the mark for "not given".
  // The seed has to fit the 32 bits it is cast to below.
  if (step <= 0 || step > 1 || seconds < 0 || (cl.Has("frames") && frames < 0) || seed < 0 || seed > 0xFFFFFFFFLL) {
    fmt::print(stderr, "hospital sim: --step must be in (0, 1], --seconds, --frames and --seed not negative\n");
    return 2;
  }
  player.tapsPerSecond = static_cast<float>(taps);
  player.seed = static_cast<uint32_t>(seed);
  player.pressLevelUp = !cl.Has("no-level-up");
  if (auto policy = cl.Get("policy"); policy && !ParsePolicy(*policy, player.policy)) {
    fmt::print(stderr, "hospital sim: --policy must be 'cheapest' or 'none', got '{}'\n", *policy);
    return 2;
  }
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (cl.Has("away") && !(awaySeconds >= 0 && awaySeconds <= 1e9)) {
    fmt::print(stderr, "hospital sim: --away must be a number of seconds within 0..1e9\n");
    return 2;
  }
  if (taps < 0 || timelineInterval <= 0) {
    fmt::print(stderr, "hospital sim: --taps-per-second must not be negative, --timeline-interval must be positive\n");
    return 2;
  }
  if (cl.Has("verbose")) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  // --frames wins over a duration. Adding 0.5 rounds to the nearest frame: 10 s at 1/60 may divide
  // to just under 600, and plain truncation would then lose a frame.
  const long long total = frames >= 0 ? frames : static_cast<long long>(seconds / step + 0.5);

  HostOptions options;
  if (!ReadSetOptions(cl, options.overrides, error)) {
    fmt::print(stderr, "hospital sim: {}\n", error);
    return 2;
  }
  options.scene = cl.Get("scene").value_or("Main");
  options.dataDir = cl.Get("data-dir").value_or("");
  options.contentRoot = cl.Get("content").value_or("");
  options.seed = static_cast<uint32_t>(seed);
  options.awaySeconds = awaySeconds;
  options.storeBackend = std::move(store);
  // The report listens before the scene loads, so it hears the stored balance.
  GameReport report;
  if (auto timeline = cl.Get("timeline"); timeline && !report.OpenTimeline(*timeline, timelineInterval, error)) {
    fmt::print(stderr, "hospital sim: {}\n", error);
    return 1;
  }
  // The plot is drawn after the run from the kept rows, so keeping them has to be switched on
  // before the first frame.
  if (cl.Has("plot")) report.KeepTimeline(timelineInterval);
  GameHost host;
  if (!host.Start(std::move(options), error)) {
    fmt::print(stderr, "hospital sim: {}\n", error);
    // A refused --set counts as a bad argument. The sweep relies on this code to tell such a
    // mistake from a run that failed.
    return host.overrideRefused() ? 2 : 1;
  }

  std::unique_ptr<ScriptedPlayer> scripted;
  if (!cl.Has("no-player")) scripted = std::make_unique<ScriptedPlayer>(host.world(), player);
  ProgressBar progress(total, isatty(STDERR_FILENO) != 0);
  // The clock starts after loading, so the wall time covers the frames, the reports and the quit,
  // but not the start-up.
  const auto started = std::chrono::steady_clock::now();
  bool reportFailed = false;
  // The length is computed from frames and step, so it holds for --frames as well: 90 frames at
  // 1/60 are recorded as 1.5 seconds.
  nlohmann::json run = {{"seed", seed}, {"seconds", static_cast<double>(total) * step},
                        {"profile", profile}, {"taps_per_second", taps}, {"sets", cl.GetAll("set")}};
  for (long long f = 0; f < total; ++f) {
    // The player acts before the step, so its input belongs to the frame that the report reads
    // right after.
    if (scripted) scripted->BeforeFrame();
    host.world().Step(static_cast<float>(step));
    report.AfterFrame(host.world().clock().time);
    progress.Update(f + 1);
  }
  progress.Finish();
  // Time and object count are read while the world is still running, before the player is released
  // and the host quits.
  const double gameSeconds = host.world().clock().time;
  const std::size_t liveObjects = host.world().LiveObjectCount();
  if (report.GameFound()) {
    report.Print(gameSeconds);
    const PacingFigures pacing = report.Pacing(gameSeconds);
    fmt::print("{}", FormatPacing(pacing));
    if (auto path = cl.Get("report"); path && !WriteReport(*path, pacing, run, error)) {
      fmt::print(stderr, "hospital sim: {}\n", error);
      // A file that cannot be written does not end the command here, because the host still has to
      // quit and save; the flag only changes the exit code at the end.
      reportFailed = true;
    }
    if (auto path = cl.Get("plot");
        path && !WritePlot(*path, report.KeptTimeline(), fmt::format("hospital sim, {} profile, seed {}", profile, seed), error)) {
      fmt::print(stderr, "hospital sim: {}\n", error);
      reportFailed = true;
    }
  }
  // The player was given the host's world, so it goes before the host shuts down.
  scripted.reset();
  const bool saved = host.Quit();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  fmt::print("frames            {}\n", total);
  fmt::print("game time         {:.2f} s\n", gameSeconds);
  // The factor is game time over wall time: 600 s played in 3 s prints 200x. The test avoids
  // dividing by zero.
  fmt::print("wall time         {:.3f} s ({:.0f}x real time)\n", wall, wall > 0 ? gameSeconds / wall : 0.0);
  fmt::print("live objects      {}\n", liveObjects);
  // The counter covers the whole process, so the count from the start of this call is taken off.
  fmt::print("errors logged     {}\n", engine::Log::ErrorCount() - errorsBefore);
  if (!saved) {
    // stdout may be buffered while stderr is not; flushing keeps the summary ahead of the error
    // when both go to one file.
    std::fflush(stdout);
    fmt::print(stderr, "hospital sim: {}\n", host.FinalSaveProblem());
    return 1;
  }
  return reportFailed ? 1 : 0;
}

}  // namespace app
