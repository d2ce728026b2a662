#pragma once
// Copies of a page's stored item kept aside before it is replaced (a new game, pasted
// progress), under "<key>.backup-<milliseconds>". Only the newest few are kept: each
// copy is a whole save and a page's storage holds a few megabytes, so copies left to
// pile up would at last leave no room for the item itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/WebStorage.hpp"

namespace engine {

// How many copies KeepBackup leaves, the new one included.
inline constexpr std::size_t kKeptBackups = 3;

// The key's copies, oldest first (by the time in their name; keys whose suffix is not
// a plain number of milliseconds are not copies and are left out).
std::vector<std::string> BackupKeys(WebStorage& storage, std::string_view key);

// Stores `value` as the copy of `key` made at `nowMs` and removes the oldest copies
// beyond `keep`. When the storage refuses the copy (its quota), the oldest copies go
// one at a time until it fits; false (with nothing of the item touched) when it never
// does. `backupKey` receives the copy's key.
bool KeepBackup(WebStorage& storage, std::string_view key, std::string_view value, int64_t nowMs,
                std::string* backupKey = nullptr, std::size_t keep = kKeptBackups);

}  // namespace engine
