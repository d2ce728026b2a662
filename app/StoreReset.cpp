#include "app/StoreReset.hpp"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/storage/ExclusiveFileLock.hpp"
#include "engine/storage/SqliteSettingsBackend.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// The SQLite journals and the frame journal: they hold the store's last frames.
constexpr const auto& kJournalSuffixes = engine::SqliteSettingsBackend::kCompanionSuffixes;

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Taken(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name, ec)) return true;
  for (const char* suffix : kJournalSuffixes)
    if (fs::exists(name + suffix, ec)) return true;
  return false;
}

}  // namespace

StoreReset MoveStoreAside(const std::string& dataDir, std::string* movedTo, std::string* error) {
  const std::string path = (fs::path(dataDir) / engine::SqliteSettingsBackend::kFileName).string();
  std::error_code ec;
  if (!fs::exists(path, ec)) return StoreReset::NothingThere;

  // The lock the store itself takes: a running game keeps its store.
  engine::ExclusiveFileLock lock;
  std::string why;
  switch (engine::ExclusiveFileLock::TryAcquire(path + engine::SqliteSettingsBackend::kLockSuffix, lock, &why)) {
    case engine::ExclusiveFileLock::Result::Acquired: break;
    case engine::ExclusiveFileLock::Result::HeldElsewhere:
      if (error) *error = fmt::format("the store {} is in use by a running game; close it first", path);
      return StoreReset::Failed;
    case engine::ExclusiveFileLock::Result::Failed:
      if (error) *error = fmt::format("cannot lock the store {}: {}", path, why);
      return StoreReset::Failed;
  }

  const std::string base = path + ".old-" + UtcTimestamp();
  std::string target = base;
  for (int n = 2; Taken(target); ++n) target = fmt::format("{}-{}", base, n);
  // The journals first: a store whose journal went missing would lose its last frames.
  for (const char* suffix : kJournalSuffixes) {
    const std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target + suffix, ec);
    if (ec) {
      if (error) *error = fmt::format("cannot move {} aside: {}", from, ec.message());
      return StoreReset::Failed;
    }
  }
  fs::rename(path, target, ec);
  if (ec) {
    if (error) *error = fmt::format("cannot move {} aside: {}", path, ec.message());
    // Put the journals back beside the store they belong to.
    for (const char* suffix : kJournalSuffixes) {
      std::error_code ignored;
      if (fs::exists(target + suffix, ignored)) fs::rename(target + suffix, path + suffix, ignored);
    }
    return StoreReset::Failed;
  }
  if (movedTo) *movedTo = target;
  return StoreReset::MovedAside;
}

}  // namespace app
