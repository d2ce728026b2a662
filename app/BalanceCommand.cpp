/*
 * Turns a targets file into batch runs and a pass or fail verdict. Arguments are checked first,
 * then LoadBalanceTargets fills the targets, each run and seed pair becomes one SimRun, and
 * RunSimBatch plays them. The reports are grouped by run name, and JudgeTargets asks for medians
 * through a callback over those groups. Bad arguments or a bad targets file exit with 2, a failed
 * batch or a missed target with 1.
 */
#include "app/BalanceCommand.hpp"

#include <fmt/format.h>

#include <map>
#include <thread>

#include "app/BalanceTargets.hpp"
#include "app/CommandLine.hpp"
#include "app/SimBatch.hpp"

namespace app {

namespace {

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"check", "FILE.json", "the targets to check (content/balance-targets.json)"},
      {"jobs", "N", "runs at once (default: the number of cores)"},
      {"content", "DIR", "content root the runs play (default: the content folder of the build)"},
      {"help", "", "show this help"},
  };
  return specs;
}

// hardware_concurrency may return 0 when the count is unknown, so the floor of 1 keeps the default
// valid for the check in RunBalance.
int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

std::string BalanceHelp() {
  return "usage: hospital balance --check FILE.json [--jobs N]\n\n"
         "Plays every run of the targets file (a scripted-player profile over a list of\n"
         "seeds, each in its own process with a fresh store), takes the median of each\n"
         "figure over the seeds and checks it against the targets. Prints one line per\n"
         "target; exits 1 when a target is missed (each named with its figure), 2 on\n"
         "bad input.\n\n"
         "options:\n" + FormatOptions(Options());
}

int RunBalance(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!cl.Parse(args, Options(), error)) {
    fmt::print(stderr, "hospital balance: {}\n(see 'hospital balance --help')\n", error);
    return 2;
  }
  if (cl.Has("help")) {
    fmt::print("{}", BalanceHelp());
    return 0;
  }
  // GetInt leaves this default alone and returns true when --jobs is absent, so one test covers a
  // malformed value and a value below 1.
  long long jobs = DefaultJobs();
  if (!cl.GetInt("jobs", jobs, error) || jobs < 1) {
    fmt::print(stderr, "hospital balance: --jobs must be a whole number of 1 or more\n");
    return 2;
  }
  auto file = cl.Get("check");
  if (!file) {
    fmt::print(stderr, "hospital balance: --check FILE.json is required\n");
    return 2;
  }
  BalanceTargets targets;
  if (!LoadBalanceTargets(*file, targets, error)) {
    fmt::print(stderr, "hospital balance: {}\n", error);
    return 2;
  }

  std::vector<SimRun> runs;
  // Parallel to runs: runOf[i] names the run that runs[i] belongs to, so the two must grow
  // together.
  std::vector<std::string> runOf;
  for (const BalanceRun& r : targets.runs)
    for (long long seed : r.seeds) {
      SimRun run;
      run.args = {"--minutes", fmt::format("{}", r.minutes), "--profile", r.profile, "--seed", fmt::format("{}", seed)};
      // Tests whether a rate was given, not its value, so a rate of 0 is still passed on.
      if (r.tapsPerSecond) run.args.insert(run.args.end(), {"--taps-per-second", fmt::format("{}", *r.tapsPerSecond)});
      if (auto content = cl.Get("content")) run.args.insert(run.args.end(), {"--content", *content});
      runs.push_back(std::move(run));
      runOf.push_back(r.name);
    }
  fmt::print("balance: {} runs of {} ({} at once)\n", runs.size(), *file, jobs);
  std::vector<SimResult> results;
  if (!RunSimBatch(runs, static_cast<int>(jobs), results, error)) {
    fmt::print(stderr, "hospital balance: {}\n", error);
    return 1;
  }
  // Holds pointers into results, which must not be resized or destroyed while the medians are
  // being taken.
  std::map<std::string, std::vector<const nlohmann::json*>> reports;
  for (std::size_t i = 0; i < results.size(); ++i) {
    // One failed run ends the command before any target is judged, so no verdict rests on a part
    // of the seeds.
    if (!results[i].ok) {
      fmt::print(stderr, "hospital balance: run '{}' ({}) failed with exit code {}:\n{}\n", runOf[i],
                 fmt::join(runs[i].args, " "), results[i].exitCode, results[i].errorText);
      return 1;
    }
    reports[runOf[i]].push_back(&results[i].report);
  }
  const std::vector<TargetResult> judged = JudgeTargets(
      targets, [&](const std::string& run, const std::string& figure) { return MedianFigure(reports[run], figure); });
  int missed = 0;
  for (const TargetResult& r : judged) {
    missed += r.met ? 0 : 1;
    fmt::print("{} {}{}\n", r.met ? "ok    " : "MISSED", r.text, r.target->about.empty() ? "" : "  -- " + r.target->about);
  }
  fmt::print("balance: {} of {} targets met (medians over the seeds)\n", judged.size() - missed, judged.size());
  return missed ? 1 : 0;
}

}  // namespace app
