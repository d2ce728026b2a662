/*
 * Sends log entries to a replaceable sink, or to stderr when none is set, and counts the errors.
 * One shared LogState holds the sink, minimum level and count. LogCapture puts its own sink and
 * level there and restores the earlier ones when destroyed, so nested captures must end in reverse
 * order.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
  Log::Sink sink;
  LogLevel minimum = LogLevel::Info;
  int errors = 0;
};
// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
  static LogState state;
  return state;
}
void WriteToStderr(const LogEntry& e) {
  if (e.context.empty())
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(e.level), e.message.c_str());
  else
    std::fprintf(stderr, "[%s] %s: %s\n", LogLevelName(e.level), e.context.c_str(), e.message.c_str());
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view context, std::string_view message) {
  LogState& s = State();
  // Counted before a sink is chosen, so errors taken by a LogCapture count too.
  if (level == LogLevel::Error) ++s.errors;
  if (level < s.minimum) return;
  LogEntry entry{level, std::string(context), std::string(message)};
  if (s.sink)
    s.sink(entry);
  else
    WriteToStderr(entry);
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
bool Log::Enabled(LogLevel level) { return level >= State().minimum; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
int Log::ErrorCount() { return State().errors; }
void Log::ResetCounters() { State().errors = 0; }

LogCapture::LogCapture() : previous_(State().sink), previousLevel_(State().minimum) {
  State().minimum = LogLevel::Debug;
  // The sink keeps a pointer to this object, so the capture has to stay at one address while it is
  // installed.
  State().sink = [this](const LogEntry& e) { entries_.push_back(e); };
}

LogCapture::~LogCapture() {
  State().sink = std::move(previous_);
  State().minimum = previousLevel_;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += (e.level == level);
  return n;
}

// Searches message and context separately, so text that spans both, as Dump joins them, is not
// found.
bool LogCapture::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.message.find(text) != std::string::npos || e.context.find(text) != std::string::npos) return true;
  return false;
}

std::string LogCapture::Dump(LogLevel level) const {
  std::string out;
  for (const auto& e : entries_) {
    if (e.level < level) continue;
    out += fmt::format("[{}] {}{}{}\n", LogLevelName(e.level), e.context, e.context.empty() ? "" : ": ", e.message);
  }
  return out;
}

}  // namespace engine
