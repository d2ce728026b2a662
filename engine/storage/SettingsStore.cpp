#include "engine/storage/SettingsStore.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/Log.hpp"
#ifndef __EMSCRIPTEN__
#include "engine/storage/SqliteSettingsBackend.hpp"
#endif

namespace engine {

namespace {

constexpr const char* kLogContext = "SettingsStore";

using ValueMap = std::map<std::string, SettingValue, std::less<>>;

// A key holding another type reads as absent.
template <class T>
const T* Find(const ValueMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string HomeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  return found->pw_dir;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& dataDir, std::string* error) {
  Close();
  std::string why;
#ifdef __EMSCRIPTEN__
  // The browser build has no SQLite: its host opens the local-storage back end with OpenWith.
  why = fmt::format("no SQLite settings store in the browser build (asked for {})", dataDir);
#else
  std::unique_ptr<SqliteSettingsBackend> backend = SqliteSettingsBackend::Open(dataDir, &why);
  if (backend) {
    OpenWith(std::move(backend));
    if (IsOpen()) {
      if (error) error->clear();
      return true;
    }
    why = fmt::format("settings store in {} could not be read", dataDir);
  }
#endif
  Log::Error(kLogContext, "{}; settings are kept in memory only", why);
  if (error) *error = why;
  return false;
}

void SettingsStore::OpenWith(std::unique_ptr<SettingsBackend> backend) {
  Close();
  if (!backend) return;
  ValueMap loaded;
  // The back end has logged why; the values in memory stay as they are.
  if (!backend->LoadAll(loaded)) return;
  values_ = std::move(loaded);
  ++changeCount_;
  pending_.clear();
  clearPending_ = false;
  lastWriteFailed_ = false;
  backend_ = std::move(backend);
}

bool SettingsStore::Close() {
  if (!backend_) return true;
  EndFrame();
  bool written = backend_->Sync();
  if (!pending_.empty() || clearPending_) {
    Log::Error(kLogContext, "the last settings changes could not be written before closing the store");
    written = false;
  }
  pending_.clear();
  clearPending_ = false;
  lastWriteFailed_ = false;
  backend_.reset();
  return written;
}

bool SettingsStore::IsOpen() const { return backend_ != nullptr; }

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* v = Find<int32_t>(values_, key);
  return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(values_, key);
  return v ? *v : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Assign(key, SettingValue(value)); }

void SettingsStore::SetFloat(std::string_view key, float value) { Assign(key, SettingValue(value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Assign(key, SettingValue(std::string(value)));
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  ++changeCount_;
  // Queued even when absent from memory: a stored row that could not be read must go too.
  Queue(key, std::nullopt);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  ++changeCount_;
  // Earlier changes of this frame are superseded by the clear.
  pending_.clear();
  clearPending_ = backend_ != nullptr;
}

void SettingsStore::EndFrame() {
  if (!backend_ || (pending_.empty() && !clearPending_)) return;
  // On failure the changes stay queued and go out with the next frame's commit.
  lastWriteFailed_ = !backend_->Commit(pending_, clearPending_);
  if (lastWriteFailed_) return;
  pending_.clear();
  clearPending_ = false;
}

bool SettingsStore::Save() {
  if (!backend_) return true;
  EndFrame();
  const bool committed = pending_.empty() && !clearPending_;
  lastWriteFailed_ = !backend_->Sync() || !committed;
  return !lastWriteFailed_;
}

std::size_t SettingsStore::PendingChangeCount() const { return pending_.size() + (clearPending_ ? 1 : 0); }

bool SettingsStore::WritesFailing() const { return lastWriteFailed_ || (backend_ && backend_->WritesFailing()); }

void SettingsStore::ResetForTests() {
  values_.clear();
  ++changeCount_;
  pending_.clear();
  clearPending_ = false;
  lastWriteFailed_ = false;
  backend_.reset();
}

void SettingsStore::Assign(std::string_view key, SettingValue value) {
  ++changeCount_;
  const auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  Queue(key, std::move(value));
}

void SettingsStore::Queue(std::string_view key, std::optional<SettingValue> value) {
  // Without a back end the store lives in memory only; nothing is kept for later.
  if (!backend_) return;
  // Only the last change of a key in a frame matters, and the queue stays bounded
  // while commits fail.
  for (SettingChange& change : pending_) {
    if (change.key == key) {
      change.value = std::move(value);
      return;
    }
  }
  pending_.push_back(SettingChange{std::string(key), std::move(value)});
}

std::string DefaultDataDirectory(std::string_view game) {
  namespace fs = std::filesystem;
  // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / game).string();
  const char* home = std::getenv("HOME");
  const std::string homeDir = home && *home ? std::string(home) : HomeFromPasswordDatabase();
  if (homeDir.empty()) return {};
  return (fs::path(homeDir) / ".local" / "share" / game).string();
}

}  // namespace engine
