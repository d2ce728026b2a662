#pragma once
// The desktop settings back end: one SQLite file, <dataDir>/settings.db, with a table
// settings(key TEXT PRIMARY KEY, type INTEGER, value). It runs in WAL mode with
// synchronous=NORMAL: a frame's commit is in the file as soon as it returns (a killed
// process keeps it), and Sync() checkpoints with fsync so the data survives power loss.
#include <memory>
#include <string>

#include "engine/storage/ExclusiveFileLock.hpp"
#include "engine/storage/SettingsStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsBackend final : public SettingsBackend {
 public:
  static constexpr const char* kFileName = "settings.db";
  // Sidecar file whose flock marks the store as in use.
  static constexpr const char* kLockSuffix = ".lock";

  // Opens or creates the store in `dataDir`, creating the directory when missing.
  // A file that is not a readable store is renamed to "settings.db.corrupt-<time>"
  // (logged as an error) and a fresh store is created in its place. Returns null with
  // `error` set when the store cannot be used: it is in use by another process, or
  // the directory or file is not accessible.
  static std::unique_ptr<SqliteSettingsBackend> Open(const std::string& dataDir, std::string* error);

  ~SqliteSettingsBackend() override;
  SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
  SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

  // Rows that cannot be read as their type are skipped with a logged error.
  bool LoadAll(std::map<std::string, SettingValue, std::less<>>& out) override;
  bool Commit(const std::vector<SettingChange>& changes, bool clearFirst) override;
  bool Sync() override;

  const std::string& Path() const { return path_; }

 private:
  SqliteSettingsBackend(std::string path, ExclusiveFileLock lock, sqlite3* db, bool wal);
  bool PrepareStatements(std::string* error);
  bool WriteChanges(const std::vector<SettingChange>& changes, bool clearFirst);
  bool WriteValue(const std::string& key, const SettingValue& value);
  void ReportCommitFailure(const char* step);

  std::string path_;
  ExclusiveFileLock lock_;
  sqlite3* db_ = nullptr;
  bool wal_ = false;
  // Only the first failure of a run of failed commits is logged, not one per frame.
  bool commitFailing_ = false;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
};

}  // namespace engine
