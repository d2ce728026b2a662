#pragma once
// The pacing the game is tuned to, as data (content/balance-targets.json): named
// runs of the scripted player (a profile, minutes, optionally a tap rate) played
// over a list of seeds, and targets on the median over those seeds of a figure of
// the sim's report. A figure that never happened (null) counts as endless: it
// passes every "min" and fails every "max".
//
//   {"seeds": [1, 2, 3, 4, 5], "minutes": 30,
//    "runs": {"casual": {"profile": "casual"}, "taps-1": {"profile": "casual", "taps_per_second": 1, "minutes": 5}},
//    "targets": [{"run": "casual", "figure": "first_income_purchase_s", "max": 10, "about": "..."},
//                {"run": "taps-1", "figure": "mean_tap_mult", "below_run": "casual"}]}
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct BalanceRun {
  std::string name;
  std::string profile;
  double minutes = 30;
  std::optional<double> tapsPerSecond;
  std::vector<long long> seeds;
};

struct BalanceTarget {
  std::string run;
  std::string figure;  // a key path in the report: "purchase_gaps.0-5.median_s"
  std::optional<double> min, max;
  std::string belowRun;  // the figure must be lower than in that run
  std::string about;
};

struct BalanceTargets {
  std::vector<BalanceRun> runs;
  std::vector<BalanceTarget> targets;
  const BalanceRun* Run(const std::string& name) const;
};

// Reads and checks the file; false with `error` naming the file and what is wrong.
bool LoadBalanceTargets(const std::string& path, BalanceTargets& out, std::string& error);

// A figure of a report by its key path; nullopt for null ("never") or missing.
std::optional<double> ReportFigure(const nlohmann::json& report, const std::string& path);
// The median of a figure over reports; nullopt ("never") when it is null in half or more.
std::optional<double> MedianFigure(const std::vector<const nlohmann::json*>& reports, const std::string& path);

struct TargetResult {
  const BalanceTarget* target;
  bool met;
  std::optional<double> value;  // the median; nullopt: never
  std::string text;             // "casual first_income_purchase_s = 8.2 (max 10)"
  double miss;                  // how far off, relative (0 when met)
};

// Judges the targets; `medians` gives a run's median of a figure.
std::vector<TargetResult> JudgeTargets(
    const BalanceTargets& targets,
    const std::function<std::optional<double>(const std::string& run, const std::string& figure)>& median);

}  // namespace app
