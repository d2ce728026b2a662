#pragma once
// The desktop settings back end: one SQLite file, <dataDir>/settings.db, with a table
// settings(key TEXT PRIMARY KEY, type INTEGER, value), in WAL mode with
// synchronous=NORMAL. The frame thread never touches SQLite: a frame's commit is one
// record in the frame journal (FrameLog.hpp), in the kernel when Commit returns, so a
// killed process keeps it. A writer thread moves the records into SQLite in batches and
// does the checkpoints, whose syncs take milliseconds. Sync() moves what is left,
// checkpoints with fsync and returns once the data would survive a power loss.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/storage/ExclusiveFileLock.hpp"
#include "engine/storage/FrameLog.hpp"
#include "engine/storage/SettingsStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsBackend final : public SettingsBackend {
 public:
  static constexpr const char* kFileName = "settings.db";
  // Sidecar file whose flock marks the store as in use.
  static constexpr const char* kLockSuffix = ".lock";
  // The frame journal's two files, beside the store file.
  static constexpr std::array<const char*, 2> kFrameJournalSuffixes = {"-frames0-journal", "-frames1-journal"};
  // Every file beside the store file that belongs to it and moves with it.
  static constexpr std::array<const char*, 5> kCompanionSuffixes = {"-wal", "-shm", "-journal", "-frames0-journal",
                                                                    "-frames1-journal"};

  // Opens or creates the store in `dataDir`, creating the directory when missing.
  // A file that is not a readable store is renamed to "settings.db.corrupt-<time>"
  // (logged as an error) and a fresh store is created in its place. Returns null with
  // `error` set when the store cannot be used: it is in use by another process, or
  // the directory or file is not accessible.
  static std::unique_ptr<SqliteSettingsBackend> Open(const std::string& dataDir, std::string* error);

  ~SqliteSettingsBackend() override;
  SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
  SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

  // Frame records that SQLite lacks (a killed process left them) are moved into it
  // first; rows that cannot be read as their type are skipped with a logged error.
  // Starts the writer thread.
  bool LoadAll(std::map<std::string, SettingValue, std::less<>>& out) override;
  // Writes the frame's record to the journal: no SQLite, no sync, no file growth
  // while the journal has room.
  bool Commit(const std::vector<SettingChange>& changes, bool clearFirst) override;
  bool Sync() override;
  // True while records cannot be moved into SQLite (a full disk, say); they stay in
  // the journal meanwhile, so a killed process still keeps them.
  bool WritesFailing() const override { return databaseFailing_.load(std::memory_order_relaxed); }

  const std::string& Path() const { return path_; }
  // What the writer thread does every kWriterPeriod, done now on the calling thread:
  // the journal's records into SQLite. False when some could not be written.
  bool MoveJournalIntoDatabase();

  // Size each journal file is given; the active one is swapped for the other once it
  // holds more than kJournalSwapBytes and the writer has emptied the other.
  static constexpr std::size_t kJournalFileBytes = 512 * 1024;
  static constexpr std::size_t kJournalSwapBytes = 128 * 1024;
  // How often the writer moves records into SQLite.
  static constexpr std::chrono::milliseconds kWriterPeriod{50};

 private:
  // Where the frame thread writes, published to the writer under stateMutex_.
  struct JournalState {
    int active = 0;
    std::array<std::size_t, 2> end = {0, 0};
    // The other file has been moved into SQLite and may be written from its start.
    bool idleFree = true;
  };

  SqliteSettingsBackend(std::string path, ExclusiveFileLock lock, sqlite3* db, bool wal);
  bool PrepareStatements(std::string* error);
  bool OpenJournal(std::string* error);
  // Records from both files that SQLite lacks, in order; sets nextSeq_.
  std::vector<FrameRecord> UnappliedRecords();
  static void ApplyRecord(const FrameRecord& record, std::map<std::string, SettingValue, std::less<>>& to);
  // Starts both files over, with `keep` at the start of the first.
  bool RestartJournal(const std::vector<FrameRecord>& keep, std::string* why);
  void StartWriter();
  void WriterLoop();
  // The writer's step (dbMutex_ held): every published record into SQLite; false
  // when some could not be written (they stay in the journal for the next try).
  bool MoveRecordsIntoDatabase();
  bool MoveFileIntoDatabase(int file, std::size_t end);
  void FreeFile(int file);
  // One transaction for the records SQLite lacks; retried once after a checkpoint.
  bool WriteRecords(const std::vector<FrameRecord>& records);
  bool WriteRecordsOnce(const std::vector<FrameRecord>& records);
  bool WriteChanges(const std::vector<SettingChange>& changes, bool clearFirst);
  bool WriteValue(const std::string& key, const SettingValue& value);
  bool Checkpoint(const char* mode, std::string* why);
  void ReportCommitFailure(const std::string& why);
  // The engine log is the frame thread's: the writer's messages wait in notes_ until
  // the frame thread passes them on (FlushNotes, from Commit, Sync and LoadAll).
  void Note(LogLevel level, std::string message);
  void FlushNotes();

  std::string path_;
  ExclusiveFileLock lock_;
  sqlite3* db_ = nullptr;
  bool wal_ = false;
  std::array<FrameLogFile, 2> journal_;

  // Frame thread only.
  std::string record_;
  uint64_t nextSeq_ = 1;
  bool journalFailing_ = false;

  std::mutex stateMutex_;
  JournalState state_;

  // The SQLite connection and the writer's position; dbMutex_ held.
  std::mutex dbMutex_;
  int readFile_ = 0;
  std::size_t readOffset_ = 0;
  bool freePending_ = false;
  uint64_t appliedSeq_ = 0;
  std::string readBuffer_;
  std::vector<FrameRecord> records_;
  // Only the first failure of a run of failed commits is logged, not one per batch.
  bool commitFailing_ = false;
  std::atomic<bool> databaseFailing_{false};

  std::mutex notesMutex_;
  std::vector<std::pair<LogLevel, std::string>> notes_;
  std::atomic<bool> hasNotes_{false};  // read without the lock, as a cheap hint

  std::thread writer_;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool stopWriter_ = false;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* setApplied_ = nullptr;
};

}  // namespace engine
