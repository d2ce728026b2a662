/*
 * Splits arguments into named lists of text values and converts them to numbers only when asked.
 * Parse checks names and the presence of values against the specs, and the readers then work on
 * the stored text. The numeric readers return true and leave out untouched when an option is
 * absent, so callers put their default there first.
 */
#include "app/CommandLine.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

bool CommandLine::Parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                        std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // "-h" is refused here.
    if (a.rfind("--", 0) != 0) {
      error = fmt::format("unexpected argument '{}'", a);
      return false;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    // Splits at the first equals sign, so "--name=a=b" gives the value "a=b". The value must be
    // cut out before name is shortened.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const OptionSpec* spec = nullptr;
    for (const auto& s : specs)
      if (s.name == name) spec = &s;
    if (!spec) {
      error = fmt::format("unknown option '--{}'", name);
      return false;
    }
    if (!spec->valueName.empty() && !inlineValue) {
      if (i + 1 >= args.size()) {
        error = fmt::format("option '--{}' needs a value ({})", name, spec->valueName);
        return false;
      }
      // The next argument is taken as it stands, even if it begins with dashes, and advancing i
      // keeps it from being parsed as an option.
      value = args[++i];
    } else if (spec->valueName.empty() && inlineValue) {
      error = fmt::format("option '--{}' takes no value", name);
      return false;
    }
    // A flag stores an empty string, which is enough for Has to find it.
    values_[name].push_back(value);
  }
  return true;
}

std::optional<std::string> CommandLine::Get(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  // The last occurrence wins. back() is valid because Parse creates an entry only by pushing a
  // value into it.
  return it->second.back();
}

std::vector<std::string> CommandLine::GetAll(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

bool CommandLine::GetDouble(const std::string& name, double& out, std::string& error) const {
  auto v = Get(name);
  if (!v) return true;
  // Accept fractions such as "1/60" for time steps.
  if (auto slash = v->find('/'); slash != std::string::npos) {
    char* end1 = nullptr;
    char* end2 = nullptr;
    std::string a = v->substr(0, slash), b = v->substr(slash + 1);
    double n = std::strtod(a.c_str(), &end1), d = std::strtod(b.c_str(), &end2);
    // Both halves must be used up entirely: "1/60" gives about 0.0167, while "1/2/3" fails because
    // the second half stops at its slash.
    if (!a.empty() && !b.empty() && *end1 == 0 && *end2 == 0 && d != 0) {
      out = n / d;
      return true;
    }
  } else {
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(v->c_str(), &end);
    // strtod also accepts "inf" and "nan", which isfinite turns away; errno catches values out of
    // range.
    if (!v->empty() && *end == 0 && errno == 0 && std::isfinite(d)) {
      out = d;
      return true;
    }
  }
  error = fmt::format("option '--{}' expects a number, got '{}'", name, *v);
  return false;
}

bool CommandLine::GetInt(const std::string& name, long long& out, std::string& error) const {
  auto v = Get(name);
  if (!v) return true;
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(v->c_str(), &end, 10);
  // Trailing text such as the x in "12x" leaves end short of the terminator, and errno reports
  // overflow.
  if (v->empty() || *end != 0 || errno != 0) {
    error = fmt::format("option '--{}' expects a whole number, got '{}'", name, *v);
    return false;
  }
  out = n;
  return true;
}

std::string FormatOptions(const std::vector<OptionSpec>& specs) {
  std::string out;
  for (const auto& s : specs) {
    std::string left = "  --" + s.name + (s.valueName.empty() ? "" : " " + s.valueName);
    // A long option name gets its help on the next line, still in the help column.
    if (left.size() >= 27) left += "\n" + std::string(28, ' ');
    // Pads short names to column 28. A name broken onto a second line is already longer than that
    // and gets no padding, so its own 28 spaces align the help.
    out += fmt::format("{:<28}{}\n", left, s.help);
  }
  return out;
}

}  // namespace app
