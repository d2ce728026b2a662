/*
 * Turns lists of field values into a grid of sim runs, lets RunSimBatch play them, writes one CSV
 * row per run and prints medians over the seeds. ReadAxes and Combinations build the grid; `runs`,
 * `of` and `results` share one index, which ties a result to its combination, profile and seed.
 * Options, targets, the output file and a one-frame trial of the values are dealt with before the
 * long batch starts. RunSweep returns 2 for arguments it refuses, 1 when a run or the output
 * fails, and 0 otherwise.
 */
#include "app/SweepCommand.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "app/BalanceTargets.hpp"
#include "app/CommandLine.hpp"
#include "app/PacingFigures.hpp"
#include "app/PlayerProfiles.hpp"
#include "app/SimBatch.hpp"
#include "engine/content/ContentOverrides.hpp"
#include "engine/content/Resources.hpp"

namespace app {

namespace {

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"set", "PATH.Component.field=A,B,C", "values to try for one content field (repeatable; see 'hospital sim --help')"},
      {"profile", "NAME[,NAME]", "scripted player profiles to play (default casual)"},
      {"seeds", "LIST", "seeds to play each combination with, e.g. 1-5 or 1,4,9 (default 1-5)"},
      {"minutes", "M", "game minutes per run (default 30)"},
      {"seconds", "S", "game seconds per run (instead of --minutes)"},
      {"jobs", "N", "runs at once (default: the number of cores)"},
      {"out", "FILE.csv", "where to write one row per run (required)"},
      {"targets", "FILE.json", "targets the summary measures combinations against (default: content/balance-targets.json)"},
      {"content", "DIR", "content root the runs play (default: the content folder of the build)"},
      {"help", "", "show this help"},
  };
  return specs;
}

// The report figures written to each row, in order.
std::vector<std::string> FigureColumns() {
  // Each name is both a CSV heading and the path Cell looks up in the report, so it has to match
  // the report's keys, for example purchase_gaps.0-5.median_s.
  std::vector<std::string> c = {"first_purchase_s", "first_income_purchase_s", "purchases"};
  for (const char* phase : kPhaseNames)
    for (const char* s : {"median_s", "p90_s"}) c.push_back(fmt::format("purchase_gaps.{}.{}", phase, s));
  for (const char* f : {"first_level_up_s", "largest_level_up_gap_s", "smallest_level_up_gap_s", "big_hospital_s",
                        "earliest_cap_s"})
    c.emplace_back(f);
  for (const char* track : kTrackNames) c.push_back(fmt::format("capped_s.{}", track));
  c.emplace_back("mean_tap_mult");
  for (const char* phase : kPhaseNames) c.push_back(fmt::format("income_per_minute.{}", phase));
  c.emplace_back("payments");
  c.emplace_back("rewards");
  return c;
}

// One --set, split at its first '=': "A.B.c=1,2" gives the field "A.B.c" and the values "1" and
// "2".
struct Axis {
  std::string field;  // PATH.Component.field
  std::vector<std::string> values;
};

// Empty parts are kept so that callers can refuse them; an empty text gives no parts.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  // getline drops the empty part after a final comma, so it is added here: "1,2," gives "1", "2"
  // and "".
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

// Needs at least one --set, each with at least one value and no empty one. On false, `axes` may
// hold those read before the bad one.
bool ReadAxes(const CommandLine& cl, std::vector<Axis>& axes, std::string& error) {
  for (const std::string& text : cl.GetAll("set")) {
    const std::size_t eq = text.find('=');
    Axis axis;
    // Without an '=' this takes the whole text; the check below then refuses it.
    axis.field = text.substr(0, eq);
    if (eq != std::string::npos) axis.values = SplitList(text.substr(eq + 1));
    bool empty = axis.values.empty();
    for (const std::string& v : axis.values) empty = empty || v.empty();
    if (eq == std::string::npos || empty) {
      error = fmt::format("--set {}: expected PATH.Component.field=A,B,C with at least one value and no empty one", text);
      return false;
    }
    // Only the form is checked here, with the first value; the parsed override is dropped. Whether
    // the content accepts the values shows in the trial run of RunSweep.
    engine::FieldOverride probe;
    if (!engine::ContentOverrides::Parse(axis.field + "=" + axis.values[0], probe, error)) return false;
    axes.push_back(std::move(axis));
  }
  if (axes.empty()) {
    error = "nothing to sweep: give at least one --set PATH.Component.field=A,B,C";
    return false;
  }
  return true;
}

// Every combination of one value per axis, the first axis changing slowest.
std::vector<std::vector<std::string>> Combinations(const std::vector<Axis>& axes) {
  // Starts from one empty combination, which each axis extends with each of its values. Axes {1,2}
  // and {a,b} grow it to [1], [2] and then to [1,a], [1,b], [2,a], [2,b]. An axis without values
  // would leave nothing, which ReadAxes rules out.
  std::vector<std::vector<std::string>> out = {{}};
  for (const Axis& axis : axes) {
    std::vector<std::vector<std::string>> grown;
    for (const auto& partial : out)
      for (const std::string& v : axis.values) {
        grown.push_back(partial);
        grown.back().push_back(v);
      }
    out = std::move(grown);
  }
  return out;
}

// A figure the report does not have gives an empty cell, which keeps it apart from a real 0.
std::string Cell(const nlohmann::json& report, const std::string& figure) {
  std::optional<double> v = ReportFigure(report, figure);
  return v ? fmt::format("{}", *v) : std::string();
}

// Quotes a text only when it holds a comma, quote or line break, and doubles the quotes inside:
// a"b becomes "a""b".
std::string CsvText(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string SweepHelp() {
  return "usage: hospital sweep --set PATH.Component.field=A,B,C [--set ...] --out FILE.csv [options]\n\n"
         "Plays every combination of the given values (one from each --set) with each\n"
         "profile and seed, each run in its own process with a fresh store, several at\n"
         "once, and writes one CSV row per run with its pacing figures. The summary gives\n"
         "the median figures of each combination and names the one closest to the\n"
         "targets file (the fewest missed targets, then the smallest misses).\n\n"
         "options:\n" + FormatOptions(Options());
}

// Checks the cheap things first and the long batch last, so that a typing slip shows at once and
// not after many runs.
int RunSweep(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  // Prints the reason and gives the exit code for bad arguments, so a check can report and return
  // in one statement.
  auto bad = [&](const std::string& what) {
    fmt::print(stderr, "hospital sweep: {}\n", what);
    return 2;
  };
  if (!cl.Parse(args, Options(), error)) return bad(error + "\n(see 'hospital sweep --help')");
  if (cl.Has("help")) {
    fmt::print("{}", SweepHelp());
    return 0;
  }
  std::vector<Axis> axes;
  if (!ReadAxes(cl, axes, error)) return bad(error);
  std::vector<std::string> profiles = SplitList(cl.Get("profile").value_or("casual"));
  for (const std::string& p : profiles) {
    // Filled only to test the name; the child process applies the profile itself.
    PlayerOptions probe;
    if (!ApplyProfile(p, probe)) return bad(fmt::format("--profile must be one of {}, got '{}'", ProfileNames(), p));
  }
  std::vector<long long> seeds;
  if (!ParseNumberList(cl.Get("seeds").value_or("1-5"), seeds))
    return bad(fmt::format("--seeds expects a list such as 1-5 or 1,4,9, got '{}'", *cl.Get("seeds")));
  for (long long s : seeds)
    if (s > 0xFFFFFFFFLL) return bad("--seeds must be within 0..4294967295");
  double minutes = 30, seconds = -1;
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the minimum of 1.
  long long jobs = static_cast<long long>(std::max(1u, std::thread::hardware_concurrency()));
  if (!cl.GetDouble("minutes", minutes, error) || !cl.GetDouble("seconds", seconds, error) ||
      !cl.GetInt("jobs", jobs, error))
    return bad(error);
  // --seconds wins when given; otherwise the length comes from the minutes, so the default of 30
  // makes 1800 seconds.
  if (seconds < 0) seconds = minutes * 60;
  if (seconds <= 0 || jobs < 1) return bad("--minutes/--seconds must be positive and --jobs 1 or more");
  auto out = cl.Get("out");
  if (!out) return bad("--out FILE.csv is required");
  // Set in this process because the default targets path below is built from it; the children get
  // the folder through `common`.
  if (auto content = cl.Get("content")) engine::Resources::SetContentRoot(*content);
  BalanceTargets targets;
  const std::string targetsFile =
      cl.Get("targets").value_or(engine::Resources::ContentRoot() + "/balance-targets.json");
  // The default file may be absent, and then nothing is judged. A file named with --targets is
  // loaded even if it does not exist, so that its absence is reported.
  const bool haveTargets = std::filesystem::exists(targetsFile) || cl.Has("targets");
  if (haveTargets && !LoadBalanceTargets(targetsFile, targets, error)) return bad(error);
  // Opened before the runs, so a path that cannot be written is found before time is spent on
  // them. An existing file is emptied at this point.
  std::ofstream csv(*out);
  if (!csv) return bad(fmt::format("cannot write {}: {}", *out, std::strerror(errno)));

  std::vector<std::string> common;
  if (auto content = cl.Get("content")) common = {"--content", *content};
  // Every value once, in one short run, so a bad field or value stops the sweep before it starts.
  {
    // Values of one field are passed as repeated --set options: A.B.c=1,2 adds "--set A.B.c=1" and
    // "--set A.B.c=2" to the same run.
    SimRun check{{"--frames", "1"}};
    check.args.insert(check.args.end(), common.begin(), common.end());
    for (const Axis& axis : axes)
      for (const std::string& v : axis.values) check.args.insert(check.args.end(), {"--set", axis.field + "=" + v});
    std::vector<SimResult> checked;
    if (!RunSimBatch({check}, 1, checked, error)) return bad(error);
    if (!checked[0].ok) {
      fmt::print(stderr, "{}", checked[0].errorText);
      // Code 2 from the child means it refused an argument, and it is passed on as such; other
      // failures become 1.
      return checked[0].exitCode == 2 ? 2 : 1;
    }
  }

  const std::vector<std::vector<std::string>> combinations = Combinations(axes);
  // What was played in the run at the same index of `runs`; the simulation arguments alone would
  // be awkward to group by later.
  struct RunOf {
    std::size_t combination;
    std::string profile;
    long long seed;
  };
  std::vector<SimRun> runs;
  std::vector<RunOf> of;
  // Seeds change fastest and combinations slowest, so the runs to be compared stand together in
  // the CSV. Two values on one axis, three on another, one profile and five seeds make 2 x 3 x 1 x
  // 5 = 30 runs.
  for (std::size_t c = 0; c < combinations.size(); ++c)
    for (const std::string& profile : profiles)
      for (long long seed : seeds) {
        SimRun run{{"--seconds", fmt::format("{}", seconds), "--profile", profile, "--seed", fmt::format("{}", seed)}};
        run.args.insert(run.args.end(), common.begin(), common.end());
        for (std::size_t a = 0; a < axes.size(); ++a)
          run.args.insert(run.args.end(), {"--set", axes[a].field + "=" + combinations[c][a]});
        // Both lists grow together; adding to one alone would pair results with the wrong
        // settings.
        runs.push_back(std::move(run));
        of.push_back({c, profile, seed});
      }
  fmt::print("sweep: {} combinations x {} profiles x {} seeds = {} runs of {:g} minutes, {} at once\n",
             combinations.size(), profiles.size(), seeds.size(), runs.size(), seconds / 60, jobs);
  std::vector<SimResult> results;
  if (!RunSimBatch(runs, static_cast<int>(jobs), results, error)) {
    fmt::print(stderr, "hospital sweep: {}\n", error);
    return 1;
  }

  const std::vector<std::string> figures = FigureColumns();
  // The heading order must match the row loop below: profile, seed, one column per axis, exit
  // code, figures.
  csv << "profile,seed";
  for (const Axis& axis : axes) csv << "," << CsvText(axis.field);
  csv << ",exit_code";
  for (const std::string& f : figures) csv << "," << f;
  csv << "\n";
  int failed = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    csv << of[i].profile << "," << of[i].seed;
    for (const std::string& v : combinations[of[i].combination]) csv << "," << CsvText(v);
    csv << "," << results[i].exitCode;
    // A failed run still gets its row, with the exit code and empty figure cells, so the columns
    // stay aligned.
    for (const std::string& f : figures) csv << "," << (results[i].ok ? Cell(results[i].report, f) : "");
    csv << "\n";
    if (!results[i].ok) {
      ++failed;
      fmt::print(stderr, "run {} failed (exit code {}):\n{}\n", fmt::join(runs[i].args, " "), results[i].exitCode,
                 results[i].errorText);
    }
  }
  // Closing flushes the rows, so a disk that fills up at the end is still noticed by the test
  // below.
  csv.close();
  if (!csv) {
    fmt::print(stderr, "hospital sweep: cannot write {}\n", *out);
    return 1;
  }
  fmt::print("wrote {} rows to {}\n", runs.size(), *out);

  // Medians over the seeds, per combination and profile; judged against the targets
  // whose run plays that profile at its own tap rate.
  const std::vector<std::string> shown = {"first_income_purchase_s", "purchase_gaps.0-5.median_s",
                                          "purchase_gaps.5-15.median_s", "purchase_gaps.15-30.median_s",
                                          "largest_level_up_gap_s", "big_hospital_s", "mean_tap_mult"};
  // These starting values lose to the first result judged, so it becomes the best so far.
  double bestMiss = std::numeric_limits<double>::infinity();
  int bestMissed = std::numeric_limits<int>::max();
  std::string best;
  for (std::size_t c = 0; c < combinations.size(); ++c)
    for (const std::string& profile : profiles) {
      // Points into `results`, which must not change while the medians are taken.
      std::vector<const nlohmann::json*> reports;
      // Failed runs are left out, so the median is over the seeds that finished.
      for (std::size_t i = 0; i < runs.size(); ++i)
        if (of[i].combination == c && of[i].profile == profile && results[i].ok) reports.push_back(&results[i].report);
      std::string name;
      for (std::size_t a = 0; a < axes.size(); ++a) name += fmt::format("{}{}={}", a ? " " : "", axes[a].field, combinations[c][a]);
      name += " (" + profile + ")";
      std::string line;
      for (const std::string& f : shown) {
        // A figure without a median prints as "never", for example a level-up that no run reached.
        std::optional<double> m = MedianFigure(reports, f);
        line += fmt::format("  {} {}", f, m ? fmt::format("{:.4g}", *m) : "never");
      }
      fmt::print("{}\n {}\n", name, line);
      // Without targets or a finished run there is nothing to judge, but the line of figures above
      // is still printed.
      if (!haveTargets || reports.empty()) continue;
      BalanceTargets mine;
      for (const BalanceTarget& t : targets.targets) {
        const BalanceRun* run = targets.Run(t.run);
        // Skips targets of other profiles, those whose run sets its own tap rate, and those that
        // compare with another run, since this sweep played none of these.
        if (run->profile == profile && !run->tapsPerSecond && t.belowRun.empty()) mine.targets.push_back(t);
      }
      mine.runs = targets.runs;
      // The run name is ignored: the targets kept all belong to this profile, so the same reports
      // answer for each of them.
      const auto judged = JudgeTargets(mine, [&](const std::string&, const std::string& f) { return MedianFigure(reports, f); });
      int missed = 0;
      double miss = 0;
      std::string missedText;
      for (const TargetResult& r : judged)
        if (!r.met) {
          ++missed;
          miss += r.miss;
          missedText += "\n    missed: " + r.text;
        }
      fmt::print("  {} of {} targets met{}\n", judged.size() - missed, judged.size(), missedText);
      // Fewer missed targets win, and the sum of the misses decides only between equal counts: one
      // missed by 0.5 beats two missed by 0.1 in all. On a full tie the earlier combination stays.
      if (missed < bestMissed || (missed == bestMissed && miss < bestMiss)) {
        bestMissed = missed;
        bestMiss = miss;
        best = name;
      }
    }
  // Empty when no combination was judged.
  if (!best.empty())
    fmt::print("closest to the targets of {}: {} ({} missed)\n", targetsFile, best, bestMissed);
  // One failed run is enough for exit code 1, although the CSV and the summary have been written.
  return failed ? 1 : 0;
}

}  // namespace app
