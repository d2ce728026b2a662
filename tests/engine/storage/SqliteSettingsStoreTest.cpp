// The store on its SQLite file: what reaches the disk and when, a writer killed in
// the middle of its frames, files that are not a store, and a second process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/SqliteSettingsBackend.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are handed to the
// system before the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Changes the file directly through SQLite, without the store, to build databases the store would
// not write itself. SQLite allocates the error message, so it is released with sqlite3_free, which
// accepts null.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// A forked child that is killed and reaped when the test leaves, whatever happens.
class ChildProcess {
 public:
  // After the fork both processes are in this constructor with copies of the same objects. The
  // child sees pid_ 0, runs the body and exits here, so it does not return into the test.
  explicit ChildProcess(std::function<void()> body) : pid_(fork()) {
    if (pid_ == 0) {
      body();
      // No destructors or test-framework exit hooks: they belong to the parent.
      _exit(0);
    }
  }
  ~ChildProcess() {
    // Wait sets pid_ to -1, so a child that was already reaped is not signalled or waited for
    // again.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  bool Started() const { return pid_ > 0; }
  // For use after Started has returned true and before Wait, which gives up the process id.
  void Kill() { kill(pid_, SIGKILL); }
  // Returns the raw waitpid status, to be read with macros such as WIFSIGNALED. Once the child is
  // reaped, a further call returns 0 without waiting.
  int Wait() {
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// Carries reports from a child to its parent. It must be created before the fork so both processes
// hold it; each then closes the end it does not use, because the reader sees the end of the stream
// only when all write ends are closed.
class Pipe {
 public:
  Pipe() { valid_ = ::pipe(fds_) == 0; }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  bool Valid() const { return valid_; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }
  // Sends the object's raw bytes, which works because both ends are the same program with the same
  // layout. A value as small as an int32_t is written to a pipe in one piece.
  template <class T>
  void Send(const T& value) {
    [[maybe_unused]] ssize_t n = ::write(fds_[1], &value, sizeof value);
  }
  void SendText(const std::string& text) {
    [[maybe_unused]] ssize_t n = ::write(fds_[1], text.data(), text.size());
  }
  // False at end of stream (every writer gone).
  template <class T>
  bool Receive(T* value) {
    auto* bytes = reinterpret_cast<char*>(value);
    size_t got = 0;
    // A read may return fewer bytes than asked for, so the loop collects until the whole value is
    // there. If the stream ends or fails part-way, the result is false.
    while (got < sizeof(T)) {
      const ssize_t n = ::read(fds_[0], bytes + got, sizeof(T) - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }
  // Returns only when the stream ends, so the caller must close its own write end first or it
  // would wait for itself.
  std::string ReceiveAll() {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }

 private:
  // Resetting the descriptor makes a second close do nothing, so a test can close an end early and
  // leave the rest to the destructor.
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fds_[2] = {-1, -1};
  bool valid_ = false;
};

// The moved-aside store files, without the journal files moved along with them.
std::vector<std::string> MovedAsideFilesIn(const std::string& dataDir) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(dataDir)) {
    const std::string name = entry.path().filename().string();
    // These are the suffixes of SQLite's side files. Without the check, a store moved together
    // with its -wal file would count twice.
    const bool journal = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.starts_with("settings.db.corrupt-") && !journal) paths.push_back(entry.path().string());
  }
  return paths;
}

// Gives each test its own directory. A test that opens several stores on it in turn must close or
// drop one before opening the next, because a store in use refuses a second user.
class SettingsStoreFileTest : public ::testing::Test {
 protected:
  std::string DbPath() const { return dir.File("settings.db"); }

  ::testing::AssertionResult OpenStore(SettingsStore& store) {
    std::string error;
    if (store.Open(dir.path(), &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Open failed: " << error;
  }

  std::vector<std::string> MovedAsideFiles() const { return MovedAsideFilesIn(dir.path()); }

  testing_support::TempDir dir;
};

TEST_F(SettingsStoreFileTest, ValuesKeepTypeAndExactValueAcrossCloseAndOpen) {
  // The values sit at the edges of their types or are easily changed by a conversion through text:
  // negative zero, the smallest denormal, NaN, zero bytes. The explicit lengths 3 and 20 keep the
  // text after the embedded zero byte.
  const std::vector<std::pair<std::string, SettingValue>> values = {
      {"zero", int32_t{0}},
      {"max int", INT32_MAX},
      {"min int", INT32_MIN},
      {"tenth", 0.1f},
      {"negative zero", -0.0f},
      {"smallest float", std::numeric_limits<float>::denorm_min()},
      {"largest float", FLT_MAX},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty text", std::string()},
      {"unicode text", std::string("Krankenhaus \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC")},
      {"text with a zero byte", std::string("a\0b", 3)},
      {"long text", std::string(100000, 'x')},
      {std::string("key with \0 zero byte", 20), int32_t{9}},
      {"", int32_t{11}},
  };
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    for (const auto& [key, value] : values) {
      // Visiting picks the setter from the type the variant holds, so the table decides how each
      // value is stored.
      std::visit(
          [&, &key = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) store.SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
          },
          value);
    }
    store.Close();
  }
  // A new object has no values in memory, so what it returns was loaded from the file.
  SettingsStore reopened;
  ASSERT_TRUE(OpenStore(reopened));
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(reopened.HasKey(key));
    if (const auto* i = std::get_if<int32_t>(&value)) {
      EXPECT_EQ(reopened.GetInt(key, -1), *i);
      // Reading as another type must give the default, which shows that the type was stored along
      // with the value.
      EXPECT_EQ(reopened.GetString(key, "default"), "default");
    } else if (const auto* f = std::get_if<float>(&value)) {
      const float stored = reopened.GetFloat(key, -1.0f);
      // NaN compares unequal to itself, so only its being a NaN is checked. Other floats are
      // compared by bits, which tells -0.0 from 0.0.
      if (std::isnan(*f))
        EXPECT_TRUE(std::isnan(stored));
      else
        EXPECT_EQ(std::bit_cast<uint32_t>(stored), std::bit_cast<uint32_t>(*f)) << stored;
      EXPECT_EQ(reopened.GetInt(key, -1), -1);
    } else {
      EXPECT_EQ(reopened.GetString(key, "default"), std::get<std::string>(value));
      EXPECT_EQ(reopened.GetFloat(key, -1.0f), -1.0f);
    }
  }
}

TEST_F(SettingsStoreFileTest, OnlyEndedFramesAndSavesReachTheFile) {
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    store.SetInt("ended", 1);
    store.EndFrame();
    // This second value is queued but its frame does not end, so after the drop the file must
    // still give 1.
    store.SetInt("ended", 2);
    store.SetInt("not ended", 3);
    // Drops the back end without committing, as a killed process would.
    store.ResetForTests();
  }
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    EXPECT_EQ(store.GetInt("ended"), 1);
    EXPECT_FALSE(store.HasKey("not ended"));
    store.SetInt("saved", 4);
    // Save without EndFrame must be enough to get the value into the file before the store is
    // dropped.
    store.Save();
    store.ResetForTests();
  }
  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  EXPECT_EQ(store.GetInt("saved"), 4);
}

TEST_F(SettingsStoreFileTest, DeletionsReachTheFile) {
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.EndFrame();
    // The deletion belongs to a frame that has not ended; Close has to commit it.
    store.DeleteKey("a");
    store.Close();
  }
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    // The clear applies to what came before it, so this key must survive although it shares a
    // frame with DeleteAll.
    store.SetInt("after clear", 3);
    store.Close();
  }
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after clear"), 3);
    // This frame consists of a clear and no changes, and it must still be written.
    store.DeleteAll();
    store.Close();
  }
  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  EXPECT_FALSE(store.HasKey("after clear"));
}

// The child commits frame after frame ("frame" = n and "k<n>" = n in one frame) and
// reports each committed frame number; the parent kills it mid-stream.
void WriteFramesUntilKilled(const std::string& dataDir, Pipe& report) {
  LogCapture quiet;
  SettingsStore store;
  if (!store.Open(dataDir)) {
    // Frame numbers start at 1, so -1 cannot be taken for a frame. The parent then reads to the
    // end of the stream and fails its check on the count.
    report.Send(int32_t{-1});
    return;
  }
  for (int32_t frame = 1; frame < 1000000; ++frame) {
    store.SetInt("frame", frame);
    store.SetInt(fmt::format("k{}", frame), frame);
    // Overwritten in each frame, so it must name the same frame as "frame" does. A mismatch would
    // reveal a frame applied in part.
    store.SetString("note", fmt::format("frame {}", frame));
    store.EndFrame();
    // Sent only after EndFrame has returned, so a number in the pipe stands for a frame that must
    // survive the kill.
    report.Send(frame);
  }
}

TEST_F(SettingsStoreFileTest, AKilledWriterLeavesEveryFrameItReportedCommitted) {
  constexpr int32_t kFramesBeforeKill = 300;
  Pipe report;
  ASSERT_TRUE(report.Valid());
  ChildProcess writer([&] {
    report.CloseRead();
    WriteFramesUntilKilled(dir.path(), report);
  });
  ASSERT_TRUE(writer.Started());
  // While the parent held a write end, Receive would not see the end of the stream after the
  // child's death and the draining loop below would block.
  report.CloseWrite();

  int32_t reported = 0;
  int32_t frame = 0;
  while (reported < kFramesBeforeKill && report.Receive(&frame)) reported = frame;
  ASSERT_EQ(reported, kFramesBeforeKill) << "the writer stopped early";
  writer.Kill();
  const int status = writer.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // Reports already in the pipe are frames committed before the kill.
  while (report.Receive(&frame)) reported = frame;

  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  const int32_t last = store.GetInt("frame", -1);
  // The child may die between EndFrame and Send, so the file can be one frame ahead of the
  // reports: with 412 reported, 412 and 413 are both right.
  EXPECT_GE(last, reported);
  int missing = 0;
  // Each comparison adds 0 or 1, so a gap anywhere from frame 1 to the last is counted, not only
  // one at the end.
  for (int32_t n = 1; n <= last; ++n) missing += store.GetInt(fmt::format("k{}", n), -1) != n;
  EXPECT_EQ(missing, 0);
  // The frame it was killed in is either wholly there or wholly absent.
  EXPECT_FALSE(store.HasKey(fmt::format("k{}", last + 1)));
  EXPECT_EQ(store.GetString("note"), fmt::format("frame {}", last));
  // A file left behind by a killed writer must be recovered in place, not treated as unreadable.
  EXPECT_TRUE(MovedAsideFiles().empty());
}

// The bytes come from a formula, so each run gets the same garbage: i = 0 gives 0 and i = 1 gives
// 7919 % 251 = 138.
void WriteGarbage(const std::string& path) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
  WriteBytes(path, bytes);
}

// A valid SQLite file without a settings table, so being able to open the database is not enough
// to accept it.
void WriteForeignDatabase(const std::string& path) {
  RunSql(path, "CREATE TABLE players (name TEXT, score INTEGER); INSERT INTO players VALUES ('ann', 3);");
}

// The table name matches but the columns do not, so a check for the name alone would accept it.
void WriteForeignSettingsTable(const std::string& path) {
  RunSql(path, "CREATE TABLE settings (name TEXT, v INTEGER); INSERT INTO settings VALUES ('level', 3);");
}

void WriteTruncatedStore(const std::string& path) {
  {
    SettingsStore store;
    // Open takes the directory and uses settings.db inside it, so the path given here must end in
    // that name.
    ASSERT_TRUE(store.Open(fs::path(path).parent_path().string()));
    // 300 texts of 200 characters make at least 60000 bytes, so cutting the file in half removes
    // real content.
    for (int i = 0; i < 300; ++i) store.SetString(fmt::format("key {}", i), std::string(200, 'v'));
    store.SetInt("level", 3);
    store.Close();
  }
  // Cut only after the store has closed and written everything, so the file is damaged by the cut
  // alone.
  fs::resize_file(path, fs::file_size(path) / 2);
}

TEST_F(SettingsStoreFileTest, AFileThatIsNotAStoreIsMovedAsideAndDefaultsAreUsed) {
  struct Case {
    const char* name;
    void (*write)(const std::string& path);
  };
  const Case cases[] = {
      {"garbage bytes", WriteGarbage},
      {"another program's database", WriteForeignDatabase},
      {"a settings table of another shape", WriteForeignSettingsTable},
      {"a truncated store", WriteTruncatedStore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory per case keeps the count of moved files at one.
    testing_support::TempDir caseDir;
    const std::string path = caseDir.File("settings.db");
    c.write(path);
    // Read before Open, which moves this file away and puts a new store in its place.
    const std::string original = ReadBytes(path);
    {
      LogCapture log;
      SettingsStore store;
      std::string error;
      ASSERT_TRUE(store.Open(caseDir.path(), &error)) << error;
      // Three of the cases hold a 3 or other foreign data, so getting the default 1 shows that
      // nothing was taken over from the old file.
      EXPECT_EQ(store.GetInt("level", 1), 1);
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
      EXPECT_TRUE(log.Contains("settings store " + path + " is not readable")) << log.Dump();
      store.SetInt("level", 2);
      store.Close();
    }
    const std::vector<std::string> aside = MovedAsideFilesIn(caseDir.path());
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps the raw file contents out of the failure message.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file differs from the original";

    LogCapture log;
    SettingsStore store;
    // The second Open finds the store created by the first, so it must read the 2 and log no
    // error.
    ASSERT_TRUE(store.Open(caseDir.path()));
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
  }
}

TEST_F(SettingsStoreFileTest, EveryMovedAsideFileIsKeptEvenWithinTheSameSecond) {
  const std::string first(3000, 'a');
  const std::string second(3000, 'b');
  for (const std::string& garbage : {first, second}) {
    // On the second pass this overwrites the store created by the first. The passes follow each
    // other quickly, so a name made from the time alone could repeat and replace the earlier file.
    WriteBytes(DbPath(), garbage);
    LogCapture quiet;
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    store.Close();
  }
  std::vector<std::string> contents;
  for (const std::string& path : MovedAsideFiles()) contents.push_back(ReadBytes(path));
  // Directory iteration has no fixed order, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_TRUE(contents == (std::vector<std::string>{first, second}));
}

TEST_F(SettingsStoreFileTest, RowsThatCannotBeReadAreSkippedAndTheRestIsKept) {
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    // Writing through the store first creates the real table, and gives a good row that must
    // outlive the bad ones.
    store.SetInt("good", 1);
    store.Close();
  }
  // Each row is wrong in its own way: a type number of 9, text where a number belongs, and
  // 99999999999, which is above the int32_t maximum of 2147483647.
  RunSql(DbPath(),
         "INSERT INTO settings VALUES ('unknown type', 9, 1), ('int as text', 0, 'abc'), "
         "('too big', 0, 99999999999), ('float as text', 1, 'x');");
  LogCapture log;
  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  EXPECT_EQ(store.GetInt("good"), 1);
  for (const char* key : {"unknown type", "int as text", "too big", "float as text"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(fmt::format("ignoring key \"{}\"", key))) << log.Dump();
  }
  // Bad rows cost only themselves; the file as a whole still counts as a store.
  EXPECT_TRUE(MovedAsideFiles().empty());
}

TEST_F(SettingsStoreFileTest, ASecondUserOfTheStoreIsRefusedAndTheFileStaysIntact) {
  const std::string expected = "settings store " + DbPath() + " is in use by another process";
  SettingsStore owner;
  ASSERT_TRUE(OpenStore(owner));
  owner.SetInt("owner", 1);
  owner.EndFrame();

  Pipe answer;
  ASSERT_TRUE(answer.Valid());
  // The fork copies the open owner into the child as well. The child leaves through _exit, so that
  // copy's destructor does not run and cannot touch the owner's file.
  ChildProcess other([&] {
    answer.CloseRead();
    LogCapture quiet;
    SettingsStore store;
    std::string error;
    const bool opened = store.Open(dir.path(), &error);
    answer.SendText((opened ? "opened: " : "refused: ") + error);
  });
  ASSERT_TRUE(other.Started());
  answer.CloseWrite();
  // Reads until the child has exited and its write end is gone, so the answer is complete before
  // it is compared.
  const std::string text = answer.ReceiveAll();
  other.Wait();
  EXPECT_EQ(text, "refused: " + expected);

  // A second store object in this process is refused the same way and runs from memory.
  {
    LogCapture log;
    SettingsStore second;
    std::string error;
    EXPECT_FALSE(second.Open(dir.path(), &error));
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(log.Contains(expected));
    EXPECT_FALSE(second.IsOpen());
    second.SetInt("second", 2);
    // The refused store has no back end, so this frame reaches no file; the last check for
    // "second" relies on that.
    second.EndFrame();
    EXPECT_EQ(second.GetInt("second"), 2);
  }

  // The owner must still be able to write after both refusals.
  owner.SetInt("owner", 3);
  owner.Close();
  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  EXPECT_EQ(store.GetInt("owner"), 3);
  EXPECT_FALSE(store.HasKey("second"));
  EXPECT_TRUE(MovedAsideFiles().empty());
}

// The values as the database file holds them, read past the store (and its journal).
std::map<std::string, std::string> DatabaseRows(const std::string& path) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  // Opened read-only, so looking at the file cannot change what the test is checking.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // The cast lets ints and texts be compared as strings: a stored 1 comes back as "1".
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM settings", -1, &stmt, nullptr), SQLITE_OK);
  // If the prepare failed, stmt is null and the loop is skipped, leaving an empty map.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    rows[key ? key : ""] = value ? value : "";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// More frames than both journal files hold, so the files are swapped and outgrown;
// the writer's step runs now and then (`moveEvery` frames), besides its own thread.
TEST_F(SettingsStoreFileTest, EveryEndedFrameOfALongRunSurvivesADroppedStoreAndReachesTheDatabase) {
  // With 0 the test does not run the step itself and leaves moving to the back end's own thread;
  // with 1 it runs after each frame.
  for (const int moveEvery : {0, 1, 37, 400}) {
  SCOPED_TRACE(fmt::format("writer step every {} frames", moveEvery));
  testing_support::TempDir caseDir;
  const std::string filler(1000, 'f');
  // Each frame carries a 1000-byte filler, so the texts alone add up to about three journal files,
  // more than the two can hold.
  const int frames = static_cast<int>(3 * SqliteSettingsBackend::kJournalFileBytes / filler.size());
  {
    std::string error;
    std::unique_ptr<SqliteSettingsBackend> backend = SqliteSettingsBackend::Open(caseDir.path(), &error);
    ASSERT_TRUE(backend) << error;
    // Taken before the store receives ownership. It stays usable until ResetForTests drops the
    // back end, so it is called only inside the loop.
    SqliteSettingsBackend* writer = backend.get();
    SettingsStore store;
    store.OpenWith(std::move(backend));
    for (int frame = 1; frame <= frames; ++frame) {
      store.SetInt("frame", frame);
      store.SetInt(fmt::format("f{}", frame), frame);
      // Fifty keys are rewritten in turn, so an older frame applied after a newer one would leave
      // a wrong number in the text.
      store.SetString(fmt::format("k{}", frame % 50), fmt::format("{} {}", frame, filler));
      // Later frames set "k7" again, so a deletion applied out of order would remove a value that
      // must be there at the end.
      if (frame == frames / 3) store.DeleteKey("k7");
      store.EndFrame();
      if (moveEvery > 0 && frame % moveEvery == 0) {
        EXPECT_TRUE(writer->MoveJournalIntoDatabase());
      }
    }
    store.ResetForTests();
  }
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(caseDir.path()));
    EXPECT_EQ(store.GetInt("frame"), frames);
    int wrong = 0;
    for (int k = 0; k < 50; ++k) {
      // Finds the last frame that wrote this key, the largest n up to frames with n % 50 == k.
      // With 120 frames, k = 7 gives 120 - 13 = 107 and k = 30 gives 120 - 40 = 80.
      const int last = frames - ((frames - k) % 50 + 50) % 50;
      wrong += store.GetString(fmt::format("k{}", k)) != fmt::format("{} {}", last, filler);
    }
    // These keys are written once each, so a lost frame cannot be hidden by a later one.
    for (int frame = 1; frame <= frames; ++frame) wrong += store.GetInt(fmt::format("f{}", frame)) != frame;
    EXPECT_EQ(wrong, 0);
    store.Close();
  }
  // Read after Close, when the last frame must be in the database itself and not only in a
  // journal.
  const std::map<std::string, std::string> rows = DatabaseRows(caseDir.File("settings.db"));
  ASSERT_TRUE(rows.count("frame"));
  EXPECT_EQ(rows.at("frame"), std::to_string(frames));
  }
}

TEST_F(SettingsStoreFileTest, FramesWrittenBeforeASaveAreNotReplayedOverLaterOnes) {
  {
    SettingsStore store;
    ASSERT_TRUE(OpenStore(store));
    for (int frame = 1; frame <= 500; ++frame) {
      store.SetInt("level", frame);
      store.SetString("note", std::string(100, 'n'));
      store.EndFrame();
    }
    // Puts the 500 frames into the database. The next frame is dropped without a save, so on
    // reopening it must be applied while the older ones are not: replaying those last would bring
    // back level 500 and the note.
    store.Save();
    store.SetInt("level", -1);
    store.DeleteKey("note");
    store.EndFrame();
    store.ResetForTests();
  }
  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  EXPECT_EQ(store.GetInt("level"), -1);
  EXPECT_FALSE(store.HasKey("note"));
}

TEST_F(SettingsStoreFileTest, SaveLeavesEverythingInTheDatabaseFile) {
  SettingsStore store;
  ASSERT_TRUE(OpenStore(store));
  store.SetInt("a", 1);
  store.EndFrame();
  store.SetString("b", "two");
  // "a" was committed by its frame and "b" is still queued, so Save has to bring both to the
  // database file.
  store.Save();
  // Read while the store is still open: nothing is left only in a journal.
  const std::map<std::string, std::string> rows = DatabaseRows(DbPath());
  EXPECT_EQ(rows, (std::map<std::string, std::string>{{"a", "1"}, {"b", "two"}}));
}

}  // namespace
}  // namespace engine
