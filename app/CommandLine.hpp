#pragma once
// A small parser for "--name value" and "--flag" arguments of one sub-command.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct OptionSpec {
  std::string name;         // without the leading dashes
  std::string valueName;    // empty for a flag without value
  std::string help;
};

class CommandLine {
 public:
  // Parses `args` against `specs`. On an unknown option or a missing value,
  // returns false with `error` set.
  bool Parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, std::string& error);

  bool Has(const std::string& name) const { return values_.count(name) > 0; }
  std::optional<std::string> Get(const std::string& name) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> GetAll(const std::string& name) const;
  // Numeric readers: false with `error` set when the text is not a number in range.
  bool GetDouble(const std::string& name, double& out, std::string& error) const;
  bool GetInt(const std::string& name, long long& out, std::string& error) const;

 private:
  std::map<std::string, std::vector<std::string>> values_;
};

std::string FormatOptions(const std::vector<OptionSpec>& specs);

}  // namespace app
