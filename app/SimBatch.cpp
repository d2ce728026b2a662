/*
 * Starts child copies of this program with posix_spawn, keeps up to `jobs` of them alive and turns
 * each one's exit status and report file into the SimResult at the same index as its SimRun.
 * RunSimBatch gives each run a subfolder of one scratch folder, then alternates between filling
 * free slots and waiting for a child to end. Reports and output are read back from that folder, so
 * it has to outlive the loop; BatchDir removes it when the function returns.
 */
#include "app/SimBatch.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "app/ProgressBar.hpp"

extern char** environ;

namespace app {

namespace fs = std::filesystem;

// An empty string means the link could not be read; RunSimBatch turns that into its own error.
std::string SelfExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

// Reads part by part: for "1-3,9" strtoll stops at the '-', a second read gives 3, so 1, 2, 3 are
// added, then 9. On false, `out` may hold the numbers read so far.
bool ParseNumberList(const std::string& text, std::vector<long long>& out) {
  out.clear();
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    char* end = nullptr;
    errno = 0;
    const long long from = std::strtoll(part.c_str(), &end, 10);
    if (end == part.c_str() || errno) return false;
    long long to = from;
    if (*end == '-') {
      const char* second = end + 1;
      to = std::strtoll(second, &end, 10);
      if (end == second || errno) return false;
    }
    // Anything left after the number is refused, as is a falling range; the cap keeps a typing
    // slip such as 1-99999999 from filling memory.
    if (*end != '\0' || to < from || to - from > 10000) return false;
    for (long long n = from; n <= to; ++n) out.push_back(n);
  }
  // getline yields no empty part after a final comma, so "1,2," has to be caught here. The
  // emptiness test comes first because back() needs a non-empty text.
  return !out.empty() && text.back() != ',';
}

namespace {

// A file that cannot be opened gives an empty string, which RunSimBatch then sees as a report that
// does not parse.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One child: `hospital sim ARGS --data-dir DIR --report DIR/report.json`, its output in DIR/output.txt.
pid_t Spawn(const std::string& self, const SimRun& run, const fs::path& dir, std::string& error) {
  std::vector<std::string> args = {self, "sim"};
  args.insert(args.end(), run.args.begin(), run.args.end());
  for (const std::string& a : {std::string("--data-dir"), (dir / "store").string(), std::string("--report"),
                               (dir / "report.json").string()})
    args.push_back(a);
  // argv points into the strings of `args`, so `args` must not change from here until the child is
  // started.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = (dir / "output.txt").string();
  // The order matters: stdout is opened on the file first, then stderr is made a copy of it, so
  // both share one file position.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number instead of setting errno.
  if (rc != 0) {
    error = fmt::format("cannot start {}: {}", self, std::strerror(rc));
    return -1;
  }
  return pid;
}

// A scratch folder for the batch, removed with it.
class BatchDir {
 public:
  bool Create(std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "hospital-batch-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
      error = fmt::format("cannot create a temporary folder: {}", std::strerror(errno));
      return false;
    }
    path_ = pattern;
    return true;
  }
  ~BatchDir() {
    std::error_code ignored;
    // The path stays empty when Create failed, and then there is nothing to remove.
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

bool RunSimBatch(const std::vector<SimRun>& runs, int jobs, std::vector<SimResult>& results, std::string& error) {
  const std::string self = SelfExecutable();
  if (self.empty()) {
    error = "cannot find this program's own executable (/proc/self/exe)";
    return false;
  }
  BatchDir batch;
  if (!batch.Create(error)) return false;
  // Results are placed by run index, whatever order the children finish in.
  results.assign(runs.size(), SimResult{});
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0, done = 0;
  ProgressBar progress(static_cast<long long>(runs.size()), isatty(STDERR_FILENO) != 0);
  auto dirOf = [&](std::size_t i) { return batch.path() / fmt::format("run-{}", i); };
  while (done < runs.size()) {
    // At least one slot is kept even for jobs of 0 or less, so there is a child to wait for below.
    while (next < runs.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
      fs::create_directories(dirOf(next));
      const pid_t pid = Spawn(self, runs[next], dirOf(next), error);
      if (pid < 0) {
        // The children already started still write into the scratch folder, so they are waited for
        // before it is removed.
        for (const auto& [child, index] : running) waitpid(child, nullptr, 0);
        return false;
      }
      running[pid] = next++;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      error = fmt::format("waiting for the runs failed: {}", std::strerror(errno));
      return false;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    const std::size_t i = it->second;
    running.erase(it);
    SimResult& r = results[i];
    // A child ended by a signal gets 128 plus the signal number, as in a shell: signal 9 gives
    // 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string report = ReadFile(dirOf(i) / "report.json");
    // With exceptions turned off, a missing or broken report becomes a discarded value, tested on
    // the next line.
    r.report = nlohmann::json::parse(report, nullptr, false);
    r.ok = r.exitCode == 0 && !r.report.is_discarded() && r.report.is_object();
    if (!r.ok) r.errorText = ReadFile(dirOf(i) / "output.txt");
    progress.Update(static_cast<long long>(++done));
  }
  progress.Finish();
  return true;
}

}  // namespace app
