/*
 * Keeps timed copies of a stored value under names derived from its key. The storage's own key
 * list is the only record of them: BackupKeys filters and sorts it, and KeepBackup uses that order
 * to remove the oldest first.
 */
#include "engine/web/StorageBackups.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

namespace engine {

namespace {
std::string BackupPrefix(std::string_view key) { return std::string(key) + ".backup-"; }

// The milliseconds in a copy's name, or false when the name is not a copy's.
bool CopyTime(std::string_view name, std::string_view prefix, int64_t& ms) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view digits = name.substr(prefix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  return error == std::errc() && end == digits.data() + digits.size();
}
}  // namespace

std::vector<std::string> BackupKeys(WebStorage& storage, std::string_view key) {
  const std::string prefix = BackupPrefix(key);
  std::vector<std::pair<int64_t, std::string>> copies;
  for (std::string& name : storage.Keys()) {
    int64_t ms = 0;
    if (CopyTime(name, prefix, ms)) copies.emplace_back(ms, std::move(name));
  }
  // Pairs compare by number first, so 999 comes before 1000, which sorting the names as text would
  // reverse.
  std::sort(copies.begin(), copies.end());
  std::vector<std::string> names;
  names.reserve(copies.size());
  for (auto& copy : copies) names.push_back(std::move(copy.second));
  return names;
}

bool KeepBackup(WebStorage& storage, std::string_view key, std::string_view value, int64_t nowMs,
                std::string* backupKey, std::size_t keep) {
  // A negative time would put a '-' in the name, and CopyTime would not recognise the copy.
  const std::string name = BackupPrefix(key) + std::to_string(std::max<int64_t>(nowMs, 0));
  if (backupKey) *backupKey = name;
  std::vector<std::string> older = BackupKeys(storage, key);
  // A copy from the same millisecond is overwritten, so it must not be removed as an older one.
  std::erase(older, name);
  std::size_t dropped = 0;
  while (!storage.Set(name, value)) {
    if (dropped == older.size()) return false;
    storage.Remove(older[dropped++]);
  }
  // The new copy counts among those kept.
  const std::size_t keepOlder = keep > 0 ? keep - 1 : 0;
  while (older.size() - dropped > keepOlder) storage.Remove(older[dropped++]);
  return true;
}

}  // namespace engine
