// The balance targets file: what it refuses, and how medians and targets are judged
// when a figure never happened.
#include "app/BalanceTargets.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/TempDir.hpp"

namespace {

using nlohmann::json;

std::string Write(const testing_support::TempDir& dir, const std::string& text) {
  const std::string path = dir.File("targets.json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // loader opens it. The file name is fixed, so each case overwrites the one before.
  std::ofstream(path) << text;
  return path;
}

TEST(BalanceTargetsTest, RefusesBadFilesNamingWhatIsWrong) {
  testing_support::TempDir dir;
  // A valid runs member, so that the cases built on it can fail only in their targets.
  const std::string runs = R"("runs": {"casual": {"profile": "casual"}})";
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"{not json", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {R"({"targets": [{"run": "casual", "figure": "x", "max": 1}]})", "\"runs\" must be an object"},
      {"{" + runs + "}", "\"targets\" must be a list"},
      {"{" + runs + R"(, "targets": [{"run": "rushed", "figure": "x", "max": 1}]})", "target 1: no run named 'rushed'"},
      {"{" + runs + R"(, "targets": [{"run": "casual", "figure": "x"}]})", "needs \"min\", \"max\" or \"below_run\""},
      {"{" + runs + R"(, "targets": [{"run": "casual", "figure": "x", "max": "ten"}]})", "bad member 'max'"},
      {R"({"runs": {"r": {"profile": "frantic"}}, "targets": []})", "run 'r': profile must be one of idle|casual|engaged"},
      {R"({"seeds": [], "runs": {"r": {"profile": "idle"}}, "targets": []})", "\"seeds\" must be a list of seeds"},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case keep an earlier message from satisfying a later check.
    app::BalanceTargets targets;
    std::string error;
    EXPECT_FALSE(app::LoadBalanceTargets(Write(dir, c.text), targets, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    EXPECT_NE(error.find("targets.json"), std::string::npos) << "the message names the file: " << error;
  }
  app::BalanceTargets targets;
  std::string error;
  // This path is never written, which makes it the one case that fails on reading and not on
  // content.
  EXPECT_FALSE(app::LoadBalanceTargets(dir.File("missing.json"), targets, error));
  EXPECT_NE(error.find("cannot read the targets file"), std::string::npos) << error;
}

TEST(BalanceTargetsTest, MedianCountsNeverAsEndless) {
  // A null figure stands for something that never happened. The path is split at dots, so a key
  // such as "0-5" stays whole.
  const json a = {{"t", 10}}, b = {{"t", nullptr}}, c = {{"t", 30}}, d = {{"gaps", {{"0-5", {{"median_s", 7}}}}}};
  // Sorted with never as endless, the values are 10, 30, never, and the middle one is 30. With two
  // nevers the middle is never itself, returned as no value. An even count takes the mean: 10 and
  // 30 give 20.
  EXPECT_EQ(app::MedianFigure({&a, &b, &c}, "t"), 30.0) << "one never of three: the middle is the larger number";
  EXPECT_EQ(app::MedianFigure({&a, &b, &b}, "t"), std::nullopt) << "never in most runs: never";
  EXPECT_EQ(app::MedianFigure({&a, &c}, "t"), 20.0);
  EXPECT_EQ(app::MedianFigure({&d}, "gaps.0-5.median_s"), 7.0) << "a key path reaches into objects";
  // A key that is absent reads the same as one holding null.
  EXPECT_EQ(app::MedianFigure({&d}, "gaps.5-15.median_s"), std::nullopt);
}

TEST(BalanceTargetsTest, JudgesMinMaxAndBelowWithNeverAsEndless) {
  app::BalanceTargets targets;
  targets.runs = {{"a", "casual", 30, std::nullopt, {1}}, {"b", "casual", 30, std::nullopt, {1}}};
  std::map<std::string, std::optional<double>> value;  // figure of run a; run b's is 2
  // Stands in for the real medians. It captures the map by reference, so each pass of the loop
  // below can set run a's figure just before judging.
  auto median = [&](const std::string& run, const std::string& figure) -> std::optional<double> {
    return run == "b" ? std::optional<double>(2) : value[figure];
  };
  struct Case {
    std::optional<double> min, max;
    std::string below;
    std::optional<double> v;
    bool met;
  };
  // Each row gives min, max, the run to stay below, run a's figure and the expected verdict. Both
  // bounds are inclusive, while the comparison with another run is strict.
  const std::vector<Case> cases = {
      {std::nullopt, 10, "", 10, true},            // at the bound
      {std::nullopt, 10, "", 10.5, false},         //
      {std::nullopt, 10, "", std::nullopt, false},  // never is over every max
      {1800, std::nullopt, "", std::nullopt, true}, // and over every min
      {1800, std::nullopt, "", 1700, false},
      {480, 900, "", 479, false},
      {480, 900, "", 600, true},
      {std::nullopt, std::nullopt, "b", 1.5, true},
      {std::nullopt, std::nullopt, "b", 2, false},  // equal is not below
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    targets.targets = {{"a", "f", c.min, c.max, c.below, ""}};
    value["f"] = c.v;
    const auto judged = app::JudgeTargets(targets, median);
    // An assertion that stops the test, because the next lines index the first result.
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].met, c.met) << "case " << i << ": " << judged[0].text;
    // The miss has to be above zero exactly when the target is not met, also when the figure is
    // never.
    EXPECT_EQ(judged[0].miss > 0, !c.met) << "case " << i;
  }
}

}  // namespace
