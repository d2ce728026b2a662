#include "engine/storage/SqliteSettingsBackend.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLogContext = "SettingsStore";
// Marks a file as ours, so that a foreign database that happens to have a table of
// the same name is never taken for a store (and never written to).
constexpr int kApplicationId = 0x48535354;  // "HSST"
constexpr int kSchemaVersion = 1;

// The type column holds the index of the value's alternative in SettingValue.
enum StoredType : int { kStoredInt = 0, kStoredFloat = 1, kStoredText = 2 };
static_assert(std::variant_size_v<SettingValue> == 3);
static_assert(std::is_same_v<std::variant_alternative_t<kStoredInt, SettingValue>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kStoredFloat, SettingValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kStoredText, SettingValue>, std::string>);

enum class Probe { Ok, NotAStore, Failed };

struct ProbeResult {
  Probe probe = Probe::Failed;
  std::string reason;
  bool wal = false;
};

// Only these codes say the bytes are not a database we can read; any other failure
// (permissions, I/O, full disk) leaves the file where it is.
Probe Classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Probe::NotAStore : Probe::Failed;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs `sql`, calling `row` for each result row. Returns the SQLite result code
// (SQLITE_OK when every row was read) and sets `reason` on failure.
template <class RowFn>
int Query(sqlite3* db, const char* sql, std::string* reason, RowFn&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) *reason = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc;
}

int Execute(sqlite3* db, const char* sql, std::string* reason) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    *reason = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

int ReadInt(sqlite3* db, const char* sql, int* value, std::string* reason) {
  return Query(db, sql, reason, [&](sqlite3_stmt* s) { *value = sqlite3_column_int(s, 0); });
}

// The table must be exactly ours: (key primary key, type, value).
bool HasSettingsTable(sqlite3* db, std::string* reason) {
  std::vector<std::pair<std::string, int>> columns;
  const int rc = Query(db, "PRAGMA table_info(settings)", reason, [&](sqlite3_stmt* s) {
    columns.emplace_back(ColumnText(s, 1), sqlite3_column_int(s, 5));
  });
  const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"type", 0}, {"value", 0}};
  if (rc == SQLITE_OK && columns != expected) *reason = "its settings table has another shape";
  return rc == SQLITE_OK && columns == expected;
}

// Checks everything before writing anything, so a foreign or damaged file is moved
// aside exactly as it was found.
ProbeResult ProbeFile(sqlite3* db) {
  ProbeResult r;
  auto fail = [&r](Probe probe, std::string reason) {
    r.probe = probe;
    r.reason = std::move(reason);
    return r;
  };
  if (sqlite3_db_readonly(db, "main") == 1) return fail(Probe::Failed, "the file is read-only");
  std::string why;
  int tables = 0;
  if (int rc = ReadInt(db, "SELECT count(*) FROM sqlite_master", &tables, &why)) return fail(Classify(rc), why);
  std::string check;
  int rc = Query(db, "PRAGMA quick_check(1)", &why, [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return fail(Classify(rc), why);
  if (check != "ok") return fail(Probe::NotAStore, "integrity check: " + check);
  int applicationId = 0;
  if ((rc = ReadInt(db, "PRAGMA application_id", &applicationId, &why))) return fail(Classify(rc), why);
  // An empty database (or empty file) has nothing to lose: it becomes the store.
  const bool empty = tables == 0 && applicationId == 0;
  if (!empty && applicationId != kApplicationId) return fail(Probe::NotAStore, "it is not a settings store");
  if (!empty && !HasSettingsTable(db, &why)) return fail(Probe::NotAStore, why);

  std::string mode;
  rc = Query(db, "PRAGMA journal_mode = WAL", &why, [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return fail(Classify(rc), why);
  r.wal = mode == "wal";
  // Without WAL, each commit must sync itself to keep the frame it belongs to.
  if ((rc = Execute(db, r.wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", &why)))
    return fail(Classify(rc), why);
  const std::string createSchema = fmt::format(
      "BEGIN IMMEDIATE;"
      "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
      "PRAGMA application_id = {}; PRAGMA user_version = {};"
      "COMMIT;",
      kApplicationId, kSchemaVersion);
  if (empty && (rc = Execute(db, createSchema.c_str(), &why))) return fail(Classify(rc), why);
  // A full read proves every page holding a value is readable.
  if ((rc = Query(db, "SELECT key, type, value FROM settings", &why, [](sqlite3_stmt*) {})))
    return fail(Classify(rc), why);
  r.probe = Probe::Ok;
  return r;
}

// Opens `path` and checks it; `*out` holds the connection when the result is Ok.
ProbeResult OpenAndProbe(const std::string& path, sqlite3** out) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  ProbeResult result;
  if (rc != SQLITE_OK) {
    result.probe = Classify(rc);
    result.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  } else {
    sqlite3_extended_result_codes(db, 1);
    // Closing must not checkpoint into a file that may turn out not to be ours.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    result = ProbeFile(db);
  }
  if (result.probe != Probe::Ok) {
    sqlite3_close(db);
    return result;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  *out = db;
  return result;
}

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames the store and the files that belong to it to "<path>.corrupt-<time>" (with
// a number added when that name is taken); nothing is deleted or overwritten.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const std::string base = path + ".corrupt-" + UtcTimestamp();
  auto taken = [](const std::string& target) {
    std::error_code ec;
    if (fs::exists(target, ec)) return true;
    for (const char* suffix : SqliteSettingsBackend::kCompanionSuffixes)
      if (fs::exists(target + suffix, ec)) return true;
    return false;
  };
  std::string target = base;
  for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    *error = fmt::format("cannot rename {}: {}", path, ec.message());
    return false;
  }
  for (const char* suffix : SqliteSettingsBackend::kCompanionSuffixes) {
    const std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target + suffix, ec);
    if (ec) {
      *error = fmt::format("cannot rename {}: {}", from, ec.message());
      return false;
    }
  }
  *aside = target;
  return true;
}

// False when the row's value cannot be read as its stated type.
bool ReadValue(sqlite3_stmt* stmt, SettingValue& out) {
  if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
  const int storage = sqlite3_column_type(stmt, 2);
  switch (sqlite3_column_int64(stmt, 1)) {
    case kStoredInt: {
      const int64_t v = sqlite3_column_int64(stmt, 2);
      if (storage != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) return false;
      out.emplace<int32_t>(static_cast<int32_t>(v));
      return true;
    }
    case kStoredFloat: {
      // SQLite stores a NaN as NULL.
      if (storage == SQLITE_NULL) {
        out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
        return true;
      }
      const double v = sqlite3_column_double(stmt, 2);
      if ((storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) || (std::isfinite(v) && std::fabs(v) > FLT_MAX))
        return false;
      out.emplace<float>(static_cast<float>(v));
      return true;
    }
    case kStoredText:
      if (storage != SQLITE_TEXT) return false;
      out.emplace<std::string>(ColumnText(stmt, 2));
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SqliteSettingsBackend> SqliteSettingsBackend::Open(const std::string& dataDir, std::string* error) {
  auto refuse = [error](std::string text) {
    if (error) *error = std::move(text);
    return std::unique_ptr<SqliteSettingsBackend>();
  };
  if (dataDir.empty()) return refuse("no data directory given for the settings store");
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return refuse(fmt::format("cannot create the data directory {}: {}", dataDir, ec.message()));

  const std::string path = (fs::path(dataDir) / kFileName).string();
  // Locked before the file is even read: the owner may be writing it.
  ExclusiveFileLock lock;
  std::string why;
  switch (ExclusiveFileLock::TryAcquire(path + kLockSuffix, lock, &why)) {
    case ExclusiveFileLock::Result::Acquired: break;
    case ExclusiveFileLock::Result::HeldElsewhere:
      return refuse(fmt::format("settings store {} is in use by another process", path));
    case ExclusiveFileLock::Result::Failed:
      return refuse(fmt::format("cannot lock settings store {}: {}", path, why));
  }

  sqlite3* db = nullptr;
  ProbeResult probe = OpenAndProbe(path, &db);
  if (probe.probe == Probe::NotAStore) {
    std::string aside;
    if (!MoveAside(path, &aside, &why))
      return refuse(fmt::format("settings store {} is not readable ({}) and could not be moved aside: {}", path,
                                probe.reason, why));
    Log::Error(kLogContext, "settings store {} is not readable ({}); moved it to {} and started a fresh store", path,
               probe.reason, aside);
    probe = OpenAndProbe(path, &db);
  }
  if (probe.probe != Probe::Ok) return refuse(fmt::format("cannot open settings store {}: {}", path, probe.reason));
  if (!probe.wal) Log::Warning(kLogContext, "settings store {} cannot use a WAL journal; every commit syncs", path);
  // Stores made before the frame journal get its table on first open.
  if (Execute(db,
              "CREATE TABLE IF NOT EXISTS applied_frames (id INTEGER PRIMARY KEY CHECK (id = 0), seq INTEGER NOT NULL);"
              "INSERT OR IGNORE INTO applied_frames VALUES (0, 0);",
              &why)) {
    sqlite3_close(db);
    return refuse(fmt::format("cannot open settings store {}: {}", path, why));
  }

  std::unique_ptr<SqliteSettingsBackend> backend(new SqliteSettingsBackend(path, std::move(lock), db, probe.wal));
  if (!backend->PrepareStatements(&why) || !backend->OpenJournal(&why))
    return refuse(fmt::format("cannot open settings store {}: {}", path, why));
  return backend;
}

SqliteSettingsBackend::SqliteSettingsBackend(std::string path, ExclusiveFileLock lock, sqlite3* db, bool wal)
    : path_(std::move(path)), lock_(std::move(lock)), db_(db), wal_(wal) {}

SqliteSettingsBackend::~SqliteSettingsBackend() {
  // What the writer has not moved yet stays in the journal, for the next start.
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(wakeMutex_);
      stopWriter_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
  FlushNotes();
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, erase_, clear_, selectAll_, setApplied_})
    sqlite3_finalize(stmt);
  // The last connection checkpoints the WAL into the file on close.
  sqlite3_close(db_);
  // The lock is released after this body, once the file is closed.
}

bool SqliteSettingsBackend::PrepareStatements(std::string* error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&erase_, "DELETE FROM settings WHERE key = ?1"},
      {&clear_, "DELETE FROM settings"},
      {&selectAll_, "SELECT key, type, value FROM settings"},
      {&setApplied_, "UPDATE applied_frames SET seq = ?1 WHERE id = 0"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      *error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool SqliteSettingsBackend::OpenJournal(std::string* error) {
  for (std::size_t i = 0; i < journal_.size(); ++i)
    if (!journal_[i].Open(path_ + kFrameJournalSuffixes[i], kJournalFileBytes, error)) return false;
  return true;
}

bool SqliteSettingsBackend::LoadAll(std::map<std::string, SettingValue, std::less<>>& out) {
  std::lock_guard<std::mutex> db(dbMutex_);
  out.clear();
  std::string why;
  int64_t applied = 0;
  if (Query(db_, "SELECT seq FROM applied_frames WHERE id = 0", &why,
            [&](sqlite3_stmt* s) { applied = sqlite3_column_int64(s, 0); })) {
    Log::Error(kLogContext, "cannot read settings store {}: {}", path_, why);
    return false;
  }
  appliedSeq_ = static_cast<uint64_t>(applied);
  const std::vector<FrameRecord> unapplied = UnappliedRecords();
  const bool inDatabase = unapplied.empty() || WriteRecords(unapplied);
  if (!RestartJournal(inDatabase ? std::vector<FrameRecord>() : unapplied, &why)) {
    Log::Error(kLogContext, "cannot use settings store {}: {}", path_, why);
    return false;
  }

  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
    std::string key = ColumnText(selectAll_, 0);
    SettingValue value;
    if (!ReadValue(selectAll_, value)) {
      Log::Error(kLogContext, "settings store {}: ignoring key \"{}\", its stored value is unreadable", path_, key);
      continue;
    }
    out.insert_or_assign(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) Log::Error(kLogContext, "cannot read settings store {}: {}", path_, sqlite3_errmsg(db_));
  sqlite3_reset(selectAll_);
  if (rc != SQLITE_DONE) return false;
  // Frames SQLite could not take yet are still the latest values.
  if (!inDatabase)
    for (const FrameRecord& record : unapplied) ApplyRecord(record, out);
  FlushNotes();
  StartWriter();
  return true;
}

std::vector<FrameRecord> SqliteSettingsBackend::UnappliedRecords() {
  std::vector<FrameRecord> found;
  std::string bytes, why;
  for (const FrameLogFile& file : journal_) {
    if (file.ReadAll(bytes, &why))
      DecodeFrameRecords(bytes, found);
    else
      Log::Error(kLogContext, "settings store {}: {}", path_, why);
  }
  std::stable_sort(found.begin(), found.end(), [](const FrameRecord& a, const FrameRecord& b) { return a.seq < b.seq; });
  nextSeq_ = std::max(appliedSeq_, found.empty() ? 0 : found.back().seq) + 1;
  // Records already in SQLite (and leftovers of earlier rounds) are skipped; a gap in
  // the numbers ends the run, since what follows a lost record cannot go in without it.
  std::vector<FrameRecord> run;
  uint64_t expected = appliedSeq_ + 1;
  for (FrameRecord& record : found) {
    if (record.seq < expected) continue;
    if (record.seq != expected) break;
    run.push_back(std::move(record));
    ++expected;
  }
  return run;
}

void SqliteSettingsBackend::ApplyRecord(const FrameRecord& record, std::map<std::string, SettingValue, std::less<>>& to) {
  if (record.clearFirst) to.clear();
  for (const SettingChange& change : record.changes) {
    if (change.value)
      to.insert_or_assign(change.key, *change.value);
    else if (auto it = to.find(change.key); it != to.end())
      to.erase(it);
  }
}

bool SqliteSettingsBackend::RestartJournal(const std::vector<FrameRecord>& keep, std::string* why) {
  // The records still to be moved go to the start of the first file before the second
  // is cleared, so a kill in between leaves a copy of each.
  std::string bytes;
  for (const FrameRecord& record : keep) EncodeFrameRecord(record.seq, record.changes, record.clearFirst, bytes);
  if (!(bytes.empty() ? journal_[0].Invalidate(why) : journal_[0].Write(0, bytes, why))) return false;
  if (!journal_[1].Invalidate(why)) return false;
  std::lock_guard<std::mutex> state(stateMutex_);
  state_ = JournalState{};
  state_.end[0] = bytes.size();
  readFile_ = 0;
  readOffset_ = 0;
  freePending_ = false;
  return true;
}

void SqliteSettingsBackend::StartWriter() {
  if (writer_.joinable()) return;
  writer_ = std::thread([this] { WriterLoop(); });
}

void SqliteSettingsBackend::WriterLoop() {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  while (!stopWriter_) {
    wake_.wait_for(lock, kWriterPeriod, [this] { return stopWriter_; });
    if (stopWriter_) break;
    lock.unlock();
    MoveJournalIntoDatabase();
    lock.lock();
  }
}

bool SqliteSettingsBackend::MoveJournalIntoDatabase() {
  std::lock_guard<std::mutex> db(dbMutex_);
  return MoveRecordsIntoDatabase();
}

bool SqliteSettingsBackend::Commit(const std::vector<SettingChange>& changes, bool clearFirst) {
  if (hasNotes_) FlushNotes();
  if (changes.empty() && !clearFirst) return true;
  record_.clear();
  EncodeFrameRecord(nextSeq_, changes, clearFirst, record_);
  std::string why;
  int file = 0;
  std::size_t at = 0;
  // A write that fails where the active file ends is tried once more at the start of
  // the other file, when the writer has emptied it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    {
      std::lock_guard<std::mutex> state(stateMutex_);
      if ((attempt > 0 || state_.end[state_.active] >= kJournalSwapBytes) && state_.idleFree) {
        state_.active ^= 1;
        state_.end[state_.active] = 0;
        state_.idleFree = false;
      } else if (attempt > 0) {
        break;
      }
      file = state_.active;
      at = state_.end[file];
    }
    if (journal_[file].Write(at, record_, &why)) {
      why.clear();
      break;
    }
  }
  if (!why.empty()) {
    if (!journalFailing_) Log::Error(kLogContext, "cannot write settings to {}: {}", path_, why);
    journalFailing_ = true;
    return false;
  }
  if (journalFailing_) Log::Info(kLogContext, "settings store {} accepts frames again", path_);
  journalFailing_ = false;
  ++nextSeq_;
  std::lock_guard<std::mutex> state(stateMutex_);
  state_.end[file] = at + record_.size();
  return true;
}

bool SqliteSettingsBackend::MoveRecordsIntoDatabase() {
  JournalState now;
  {
    std::lock_guard<std::mutex> state(stateMutex_);
    now = state_;
  }
  // The frame thread has moved to the other file: this one is finished.
  if (readFile_ != now.active) {
    if (!MoveFileIntoDatabase(readFile_, now.end[readFile_])) return false;
    freePending_ = true;
    readFile_ = now.active;
    readOffset_ = 0;
  }
  if (!MoveFileIntoDatabase(readFile_, now.end[readFile_])) return false;
  if (freePending_) FreeFile(readFile_ ^ 1);
  return true;
}

bool SqliteSettingsBackend::MoveFileIntoDatabase(int file, std::size_t end) {
  if (readOffset_ >= end) return true;
  std::string why;
  if (!journal_[file].Read(readOffset_, end - readOffset_, readBuffer_, &why)) {
    ReportCommitFailure(why);
    return false;
  }
  records_.clear();
  const std::size_t used = DecodeFrameRecords(readBuffer_, records_);
  // Only whole records are published, so a shortfall is damage in the page cache or
  // on disk; what could be read goes in and the rest is given up.
  if (used != readBuffer_.size())
    Note(LogLevel::Error, fmt::format("settings store {}: {} bytes of {} are unreadable and were skipped", path_,
                                      readBuffer_.size() - used, journal_[file].path()));
  if (!WriteRecords(records_)) return false;
  readOffset_ = end;
  return true;
}

void SqliteSettingsBackend::FreeFile(int file) {
  // Synced into the database file before the journal's copy is dropped, so that even
  // a power loss cannot leave a gap between the two.
  std::string why;
  if (!Checkpoint("PASSIVE", &why)) return;
  if (!journal_[file].Invalidate(&why)) {
    ReportCommitFailure(why);
    return;
  }
  freePending_ = false;
  std::lock_guard<std::mutex> state(stateMutex_);
  state_.idleFree = true;
}

bool SqliteSettingsBackend::WriteRecords(const std::vector<FrameRecord>& records) {
  if (records.empty() || records.back().seq <= appliedSeq_) return true;
  if (WriteRecordsOnce(records)) return true;
  // A full disk often leaves room once the WAL has been copied into the database and
  // cut back; without this the WAL would keep every frame since the disk filled.
  std::string why;
  if (wal_ && Checkpoint("TRUNCATE", &why) && WriteRecordsOnce(records)) return true;
  return false;
}

bool SqliteSettingsBackend::WriteRecordsOnce(const std::vector<FrameRecord>& records) {
  auto run = [this](sqlite3_stmt* stmt, const char* step) {
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done) ReportCommitFailure(fmt::format("{} failed: {}", step, sqlite3_errmsg(db_)));
    sqlite3_reset(stmt);
    return done;
  };
  bool ok = run(begin_, "begin");
  uint64_t last = appliedSeq_;
  for (const FrameRecord& record : records) {
    if (!ok) break;
    if (record.seq <= appliedSeq_) continue;
    ok = WriteChanges(record.changes, record.clearFirst);
    last = record.seq;
  }
  if (ok) {
    sqlite3_bind_int64(setApplied_, 1, static_cast<sqlite3_int64>(last));
    ok = run(setApplied_, "bookkeeping") && run(commit_, "commit");
  }
  if (!ok) {
    // A failed COMMIT may leave the transaction open; a failed write always does.
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  }
  appliedSeq_ = last;
  if (commitFailing_) Note(LogLevel::Info, fmt::format("settings store {} accepts commits again", path_));
  commitFailing_ = false;
  databaseFailing_ = false;
  return true;
}

bool SqliteSettingsBackend::WriteChanges(const std::vector<SettingChange>& changes, bool clearFirst) {
  auto run = [this](sqlite3_stmt* stmt, const char* step) {
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done) ReportCommitFailure(fmt::format("{} failed: {}", step, sqlite3_errmsg(db_)));
    sqlite3_reset(stmt);
    return done;
  };
  if (clearFirst && !run(clear_, "delete all")) return false;
  for (const SettingChange& change : changes) {
    if (change.value) {
      if (!WriteValue(change.key, *change.value) || !run(upsert_, "write")) return false;
    } else {
      sqlite3_bind_text(erase_, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
      if (!run(erase_, "delete")) return false;
    }
  }
  return true;
}

bool SqliteSettingsBackend::WriteValue(const std::string& key, const SettingValue& value) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  int rc = SQLITE_OK;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    rc = sqlite3_bind_int(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    rc = std::isnan(*f) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, *f);
  } else {
    const auto& text = std::get<std::string>(value);
    rc = sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  if (rc != SQLITE_OK) ReportCommitFailure(fmt::format("bind failed: {}", sqlite3_errmsg(db_)));
  return rc == SQLITE_OK;
}

void SqliteSettingsBackend::Note(LogLevel level, std::string message) {
  std::lock_guard<std::mutex> lock(notesMutex_);
  notes_.emplace_back(level, std::move(message));
  hasNotes_ = true;
}

void SqliteSettingsBackend::FlushNotes() {
  std::vector<std::pair<LogLevel, std::string>> notes;
  {
    std::lock_guard<std::mutex> lock(notesMutex_);
    if (!hasNotes_) return;
    notes.swap(notes_);
    hasNotes_ = false;
  }
  for (const auto& [level, message] : notes) Log::Write(level, kLogContext, message);
}

void SqliteSettingsBackend::ReportCommitFailure(const std::string& why) {
  if (!commitFailing_) Note(LogLevel::Error, fmt::format("cannot write settings to {}: {}", path_, why));
  commitFailing_ = true;
  databaseFailing_ = true;
}

bool SqliteSettingsBackend::Checkpoint(const char* mode, std::string* why) {
  // Without WAL every commit was synced already (synchronous=FULL).
  if (!wal_) return true;
  // With synchronous=NORMAL a checkpoint syncs the WAL, copies it into the file and
  // syncs the file: after it everything committed survives a power loss.
  int busy = 1;
  const std::string sql = fmt::format("PRAGMA wal_checkpoint({})", mode);
  const int rc = Query(db_, sql.c_str(), why, [&busy](sqlite3_stmt* s) { busy = sqlite3_column_int(s, 0); });
  if (rc == SQLITE_OK && busy != 0) *why = "checkpoint blocked";
  return rc == SQLITE_OK && busy == 0;
}

bool SqliteSettingsBackend::Sync() {
  std::lock_guard<std::mutex> db(dbMutex_);
  // Called on the frame thread, which is therefore not writing records meanwhile.
  const bool moved = MoveRecordsIntoDatabase();
  FlushNotes();
  if (!moved) {
    Log::Error(kLogContext, "cannot sync settings store {}: the latest frames could not be written", path_);
    return false;
  }
  std::string why;
  if (!Checkpoint("TRUNCATE", &why)) {
    Log::Error(kLogContext, "cannot sync settings store {}: {}", path_, why);
    return false;
  }
  // Everything is in the database file: the journal starts over.
  if (!RestartJournal({}, &why)) ReportCommitFailure(why);
  FlushNotes();
  return true;
}

}  // namespace engine
