#pragma once
// The engine log: levels, an optional context (the object the message is about)
// and a replaceable sink, so tests can capture what was written.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string context;  // object path or subsystem name; may be empty
  std::string message;
};

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Write(LogLevel level, std::string_view context, std::string_view message);

  template <class... A>
  static void Debug(std::string_view context, fmt::format_string<A...> f, A&&... a) {
    if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, context, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Info(std::string_view context, fmt::format_string<A...> f, A&&... a) {
    if (Enabled(LogLevel::Info)) Write(LogLevel::Info, context, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(std::string_view context, fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, context, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(std::string_view context, fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, context, fmt::format(f, std::forward<A>(a)...));
  }

  // Messages below this level are dropped before formatting (default Info).
  static void SetMinimumLevel(LogLevel level);
  static bool Enabled(LogLevel level);
  // Replaces the sink; an empty sink restores the default (stderr).
  static void SetSink(Sink sink);
  // Number of errors written since start (or since ResetCounters), for sanity checks.
  static int ErrorCount();
  static void ResetCounters();
};

// Captures every entry for the lifetime of the object, then restores the previous sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  int Count(LogLevel level) const;
  bool Contains(std::string_view text) const;
  // Entries at `level` or above, one per line, for test failure messages.
  std::string Dump(LogLevel level = LogLevel::Debug) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  Log::Sink previous_;
  LogLevel previousLevel_;
};

}  // namespace engine
