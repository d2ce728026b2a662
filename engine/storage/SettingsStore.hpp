#pragma once
// The engine's key/value settings store: 32-bit integers, floats and text, one type
// per key. Reads come from memory; writes are queued and committed by the back end
// at the end of the frame in one transaction (EndFrame), so a killed process loses
// at most the frame it was in. Save() commits and syncs at once.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<int32_t, float, std::string>;

// A change queued for the back end: a value to write, or a key to erase (no value).
struct SettingChange {
  std::string key;
  std::optional<SettingValue> value;
};

// Where the values live between runs. The desktop uses SQLite; other platforms
// may keep them elsewhere behind the same calls.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // Reads every stored value. Returns false (and logs why) when the storage could
  // not be opened at all; the store then runs from memory only.
  virtual bool LoadAll(std::map<std::string, SettingValue, std::less<>>& out) = 0;
  // Applies the changes atomically (one transaction); `clearFirst` erases all keys first.
  virtual bool Commit(const std::vector<SettingChange>& changes, bool clearFirst) = 0;
  // Makes committed data durable on disk.
  virtual bool Sync() = 0;
  // True while writing that the back end does on its own after Commit (moving
  // committed data to its final place) fails; it keeps the data and tries again.
  virtual bool WritesFailing() const { return false; }
};

class SettingsStore {
 public:
  // The process-wide store that game code uses. Before Open() it runs from memory.
  // Inline: some readers ask for it several times a frame per object.
  static SettingsStore& Instance() {
    static SettingsStore store;
    return store;
  }

  // Opens the SQLite store file `<dataDir>/settings.db`. A file that is not a
  // readable store is moved aside (logged as an error) and a fresh one is used;
  // a store already opened by another process is refused: returns false with
  // `error` set, and the store stays closed (memory only).
  bool Open(const std::string& dataDir, std::string* error = nullptr);
  // Uses a custom back end (browser storage, tests).
  void OpenWith(std::unique_ptr<SettingsBackend> backend);
  // Commits what is pending and releases the back end; values stay readable in memory.
  // False when something could not be written or synced (logged).
  bool Close();
  bool IsOpen() const;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // Every value, by key (what a progress code carries).
  const std::map<std::string, SettingValue, std::less<>>& Values() const { return values_; }
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Grows with every change of the values in memory (set, delete, clear, open), so
  // a reader asking often may keep what it read until it moves.
  uint64_t changeCount() const { return changeCount_; }

  // Whether this frame has changes that EndFrame will commit.
  bool HasPendingChanges() const { return !pending_.empty() || clearPending_; }
  // Commits this frame's changes in one transaction (called once per frame).
  void EndFrame();
  // Commits pending changes and syncs them to disk; false when they did not all
  // reach the disk (logged; what was not committed stays pending).
  bool Save();
  // Changes (keys, and a pending DeleteAll) made since the last commit that reached
  // the back end.
  std::size_t PendingChangeCount() const;
  // True while changes do not reach storage: the last commit or save failed, or the
  // back end says that its own writing fails.
  bool WritesFailing() const;

  // Drops every value and closes the back end without committing (tests).
  void ResetForTests();

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

 private:
  void Assign(std::string_view key, SettingValue value);
  void Queue(std::string_view key, std::optional<SettingValue> value);

  std::map<std::string, SettingValue, std::less<>> values_;
  uint64_t changeCount_ = 0;
  std::vector<SettingChange> pending_;
  bool clearPending_ = false;
  bool lastWriteFailed_ = false;
  std::unique_ptr<SettingsBackend> backend_;
};

// The default data directory: $XDG_DATA_HOME/<game>, else ~/.local/share/<game>;
// empty when no home directory is known. Creates nothing.
std::string DefaultDataDirectory(std::string_view game);

}  // namespace engine
