/*
 * Loads the targets file into BalanceTargets and judges its targets against medians supplied by
 * the caller. The loader checks runs before targets, so a loaded target names existing runs and
 * has at least one bound, which JudgeTargets relies on. ReportFigure reads one number from one
 * report, and MedianFigure combines it over several. Inside the arithmetic a figure that never
 * happened is infinity, while callers see nullopt.
 */
#include "app/BalanceTargets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "app/PlayerProfiles.hpp"

namespace app {

using nlohmann::json;

const BalanceRun* BalanceTargets::Run(const std::string& name) const {
  for (const BalanceRun& r : runs)
    if (r.name == name) return &r;
  return nullptr;
}

namespace {

// Accepts a non-empty array of whole numbers from 0 to 0xFFFFFFFF. A bad element stops the reading
// with out partly filled, so callers must give up on false.
bool ReadSeeds(const json& j, std::vector<long long>& out) {
  if (!j.is_array() || j.empty()) return false;
  out.clear();
  for (const json& s : j) {
    if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() > 0xFFFFFFFFLL) return false;
    out.push_back(s.get<long long>());
  }
  return true;
}

std::string Show(std::optional<double> v) { return v ? fmt::format("{:.4g}", *v) : std::string("never"); }

}  // namespace

bool LoadBalanceTargets(const std::string& path, BalanceTargets& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = fmt::format("cannot read the targets file {}", path);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error yields a discarded value, which is tested below.
  const json j = json::parse(text.str(), nullptr, false);
  auto fail = [&](const std::string& what) {
    error = fmt::format("{}: {}", path, what);
    return false;
  };
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("expected an object with \"runs\" and \"targets\"");
  // Cleared only once the text is known to be a JSON object; a later failure leaves out partly
  // filled.
  out = BalanceTargets{};
  // Defaults for the whole file, replaced by the top-level members and copied into each run before
  // the run's own members are read. A run that sets only minutes to 5 thus keeps the shared seeds.
  std::vector<long long> seeds = {1, 2, 3, 4, 5};
  double minutes = 30;
  if (j.contains("seeds") && !ReadSeeds(j["seeds"], seeds)) return fail("\"seeds\" must be a list of seeds");
  if (j.contains("minutes")) {
    if (!j["minutes"].is_number() || j["minutes"].get<double>() <= 0) return fail("\"minutes\" must be positive");
    minutes = j["minutes"].get<double>();
  }
  if (!j.contains("runs") || !j["runs"].is_object() || j["runs"].empty())
    return fail("\"runs\" must be an object of named runs");
  for (const auto& [name, spec] : j["runs"].items()) {
    BalanceRun r;
    r.name = name;
    r.minutes = minutes;
    r.seeds = seeds;
    if (!spec.is_object()) return fail(fmt::format("run '{}' must be an object", name));
    for (const auto& [key, value] : spec.items()) {
      if (key == "profile" && value.is_string()) {
        r.profile = value.get<std::string>();
      } else if (key == "minutes" && value.is_number() && value.get<double>() > 0) {
        r.minutes = value.get<double>();
      } else if (key == "taps_per_second" && value.is_number() && value.get<double>() >= 0) {
        r.tapsPerSecond = value.get<double>();
      } else if (key == "seeds" && ReadSeeds(value, r.seeds)) {
      } else {
        // Reached by an unknown key and also by a known key whose value has the wrong type or
        // range, since the conditions test both. The seeds branch above is empty because ReadSeeds
        // has already filled r.seeds in its condition.
        return fail(fmt::format("run '{}': bad member '{}' (expected profile, minutes, taps_per_second, seeds)",
                                name, key));
      }
    }
    // The options set here are thrown away; the call only tells whether the profile name is
    // accepted, so a wrong name fails before anything is played.
    PlayerOptions probe;
    if (!ApplyProfile(r.profile, probe))
      return fail(fmt::format("run '{}': profile must be one of {}, got '{}'", name, ProfileNames(), r.profile));
    out.runs.push_back(std::move(r));
  }
  if (!j.contains("targets") || !j["targets"].is_array() || j["targets"].empty())
    return fail("\"targets\" must be a list of targets");
  for (std::size_t i = 0; i < j["targets"].size(); ++i) {
    const json& t = j["targets"][i];
    // Messages count targets from 1, so index 0 is "target 1".
    const std::string where = fmt::format("target {}", i + 1);
    if (!t.is_object()) return fail(where + " must be an object");
    BalanceTarget target;
    for (const auto& [key, value] : t.items()) {
      if (key == "run" && value.is_string()) {
        target.run = value.get<std::string>();
      } else if (key == "figure" && value.is_string()) {
        target.figure = value.get<std::string>();
      } else if (key == "min" && value.is_number()) {
        target.min = value.get<double>();
      } else if (key == "max" && value.is_number()) {
        target.max = value.get<double>();
      } else if (key == "below_run" && value.is_string()) {
        target.belowRun = value.get<std::string>();
      } else if (key == "about" && value.is_string()) {
        target.about = value.get<std::string>();
      } else {
        return fail(fmt::format("{}: bad member '{}' (expected run, figure, min, max, below_run, about)", where, key));
      }
    }
    if (target.run.empty() || target.figure.empty()) return fail(where + " needs a \"run\" and a \"figure\"");
    // Works whatever the order of members in the file, because all runs are already in out at this
    // point.
    if (!out.Run(target.run)) return fail(fmt::format("{}: no run named '{}'", where, target.run));
    if (!target.belowRun.empty() && !out.Run(target.belowRun))
      return fail(fmt::format("{}: no run named '{}'", where, target.belowRun));
    if (!target.min && !target.max && target.belowRun.empty())
      return fail(where + " needs \"min\", \"max\" or \"below_run\"");
    out.targets.push_back(std::move(target));
  }
  return true;
}

// Follows the path one key at a time: "purchase_gaps.0-5.median_s" goes through two objects and
// ends at a number. A key that itself contains a dot cannot be reached.
std::optional<double> ReportFigure(const json& report, const std::string& path) {
  const json* at = &report;
  std::stringstream in(path);
  std::string key;
  while (std::getline(in, key, '.')) {
    if (!at->is_object() || !at->contains(key)) return std::nullopt;
    // The contains test above must come first: on a const json, operator[] with a missing key is
    // undefined behaviour.
    at = &(*at)[key];
  }
  if (!at->is_number()) return std::nullopt;
  return at->get<double>();
}

std::optional<double> MedianFigure(const std::vector<const json*>& reports, const std::string& path) {
  // "Never" sorts after every number.
  std::vector<double> values;
  for (const json* r : reports) {
    std::optional<double> v = ReportFigure(*r, path);
    values.push_back(v ? *v : std::numeric_limits<double>::infinity());
  }
  // Without this return, an empty list would index outside the vector below.
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // For 8, 10, 12, never, never the median is 12. For 8, 10, never, never it is (10 + infinity) /
  // 2, which is infinity and so becomes nullopt below.
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  if (std::isinf(median)) return std::nullopt;
  return median;
}

std::vector<TargetResult> JudgeTargets(
    const BalanceTargets& targets,
    const std::function<std::optional<double>(const std::string& run, const std::string& figure)>& median) {
  std::vector<TargetResult> results;
  for (const BalanceTarget& t : targets.targets) {
    // The result keeps a pointer to the target, so the BalanceTargets passed in must outlive the
    // results and its list must not change. It starts as met with a miss of 0, and every broken
    // bound adds to the miss.
    TargetResult r{&t, true, median(t.run, t.figure), "", 0};
    const double v = r.value ? *r.value : std::numeric_limits<double>::infinity();
    std::string bounds;
    // Distance as a share of the bound: 12 against a max of 10 gives 0.2. The floor of 1e-9 avoids
    // a division by zero when the bound is 0.
    auto relative = [](double off, double scale) { return std::fabs(off) / std::max(std::fabs(scale), 1e-9); };
    if (t.min) {
      bounds += fmt::format(" min {:g}", *t.min);
      if (v < *t.min) {
        r.met = false;
        r.miss += relative(*t.min - v, *t.min);
      }
    }
    if (t.max) {
      bounds += fmt::format(" max {:g}", *t.max);
      if (v > *t.max) {
        r.met = false;
        // A figure that never happened would give an infinite miss, so it counts as a fixed 1.0.
        r.miss += std::isinf(v) ? 1.0 : relative(v - *t.max, *t.max);
      }
    }
    if (!t.belowRun.empty()) {
      const std::optional<double> other = median(t.belowRun, t.figure);
      const double o = other ? *other : std::numeric_limits<double>::infinity();
      bounds += fmt::format(" below {} ({})", t.belowRun, Show(other));
      // A tie fails, and so does never against never, because infinity is not below infinity. The
      // added 0.01 keeps the miss above 0 on a tie, where the relative distance is 0.
      if (!(v < o)) {
        r.met = false;
        r.miss += std::isinf(o) ? 1.0 : relative(v - o, o) + 0.01;
      }
    }
    // Each bound was appended with a leading space, and substr(1) drops the first one. It would
    // throw on an empty string, which the loader's demand for a bound prevents.
    r.text = fmt::format("{} {} = {} ({})", t.run, t.figure, Show(r.value), bounds.substr(1));
    results.push_back(std::move(r));
  }
  return results;
}

}  // namespace app
