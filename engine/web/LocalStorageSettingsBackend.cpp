/*
 * Keeps all settings as one text under a single local storage key. LoadAll decodes that text into
 * values_; Commit applies changes there, encodes the whole map and writes it in one go. written_
 * holds the text last loaded or stored, and is what values_ falls back to when a write is refused.
 */
#include "engine/web/LocalStorageSettingsBackend.hpp"

#include <utility>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr const char* kLogContext = "SettingsStore";
}

LocalStorageSettingsBackend::LocalStorageSettingsBackend(std::unique_ptr<WebStorage> storage, std::string key)
    : storage_(std::move(storage)), key_(std::move(key)) {}

bool LocalStorageSettingsBackend::LoadAll(std::map<std::string, SettingValue, std::less<>>& out) {
  if (!storage_ || !storage_->Available()) {
    Log::Error(kLogContext, "the page may not use local storage; settings are kept in memory only");
    return false;
  }
  values_.clear();
  written_.clear();
  // A missing key is not an error: the result is then an empty map and true.
  if (std::optional<std::string> text = storage_->Get(key_)) {
    problems_.clear();
    if (DecodeSettingsText(*text, values_, problems_)) {
      for (const std::string& problem : problems_) Log::Warning(kLogContext, "local storage '{}': {}", key_, problem);
      written_ = std::move(*text);
    } else {
      // Kept aside for a person to look at; the game starts from a fresh store.
      const std::string aside = key_ + kUnreadableSuffix;
      Log::Error(kLogContext, "local storage '{}' is not a settings store; kept as '{}', starting fresh", key_, aside);
      storage_->Set(aside, *text);
      storage_->Remove(key_);
      // A failed decode may have filled part of the map.
      values_.clear();
    }
  }
  out = values_;
  return true;
}

bool LocalStorageSettingsBackend::Commit(const std::vector<SettingChange>& changes, bool clearFirst) {
  // Clearing comes before the changes, so {a, b} cleared with a new value for c leaves only c.
  if (clearFirst) values_.clear();
  for (const SettingChange& change : changes) {
    if (change.value)
      values_.insert_or_assign(change.key, *change.value);
    else if (auto it = values_.find(change.key); it != values_.end())
      values_.erase(it);
  }
  EncodeSettingsText(values_, scratch_);
  lastCommitStored_ = storage_->Set(key_, scratch_);
  if (!lastCommitStored_) {
    Log::Error(kLogContext, "local storage refused {} bytes for '{}' (quota?); the changes stay queued",
               scratch_.size(), key_);
    RestoreLastWritten();
    return false;
  }
  written_.swap(scratch_);
  return true;
}

// Commit writes straight through, so nothing is left to flush; this repeats its last result.
bool LocalStorageSettingsBackend::Sync() { return lastCommitStored_; }

void LocalStorageSettingsBackend::RestoreLastWritten() {
  // What the storage still holds, so the next commit applies the queued changes again on top of it.
  problems_.clear();
  // After a refused change of a setting from 1 to 2, the map holds 1 again.
  if (written_.empty() || !DecodeSettingsText(written_, values_, problems_)) values_.clear();
}

}  // namespace engine
