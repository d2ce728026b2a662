/*
 * Counts boots, sessions and plays and adds up play time in the save store. Init has to run first:
 * it keeps the store pointer, starts the session clock and records the boot. DoOnAppPause then
 * ends and begins play periods, measured from m_sessionStart. Without a store nothing is recorded
 * and the getters return 0.
 */
#include "src/framework/core/locator/UseStatsManager.hpp"

#include <fmt/format.h>

#include "src/framework/core/save/SaveDataManager.hpp"

namespace PLCore {

namespace {
// These strings are the keys in the store, so changing one would cut that figure off from the
// value already saved.
constexpr const char* kSessionCount = "stats_session_count";
constexpr const char* kBootCount = "stats_boot_count";
constexpr const char* kInstallTime = "stats_install_time";
constexpr const char* kSessionCountThisVersion = "stats_session_count_this_version";
constexpr const char* kBootCountThisVersion = "stats_boot_count_this_version";
constexpr const char* kSessionFinished = "stats_session_finished_time_stamp";
constexpr const char* kAccumulatedTime = "accumulative_session_time";
constexpr const char* kTotalPlays = "total_number_of_plays";
constexpr const char* kCurrentVersion = "current_install_version";
constexpr const char* kOriginalVersion = "original_install_version";
}  // namespace

UseStatsManager::UseStatsManager(Clock clock) : m_clock(std::move(clock)) {}

int64_t UseStatsManager::Now() const {
  if (m_clock) return m_clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void UseStatsManager::Init(SaveData::SaveDataManager* saveData) {
  m_saveData = saveData;
  m_sessionStart = Now();
  if (!m_saveData) return;
  auto& s = *m_saveData;
  // The stored install time doubles as the mark of a first boot; later boots leave it and the
  // original version alone.
  if (s.GetString(kInstallTime).empty()) {
    s.SetString(kInstallTime, fmt::format("{}", m_sessionStart));
    s.SetString(kOriginalVersion, VERSION);
  }
  // A new version restarts the per-version counters.
  if (s.GetString(kCurrentVersion) != VERSION) {
    s.SetString(kCurrentVersion, VERSION);
    s.SetInt(kBootCountThisVersion, 0);
    s.SetInt(kSessionCountThisVersion, 0);
  }
  // Counting comes after the version check, so a boot with a new version takes total boots from 7
  // to 8, say, but the per-version count from 0 to 1.
  s.SetInt(kBootCount, s.GetInt(kBootCount) + 1);
  s.SetInt(kBootCountThisVersion, s.GetInt(kBootCountThisVersion) + 1);
  s.SetInt(kSessionCount, s.GetInt(kSessionCount) + 1);
  s.SetInt(kSessionCountThisVersion, s.GetInt(kSessionCountThisVersion) + 1);
  s.SetInt(kTotalPlays, s.GetInt(kTotalPlays) + 1);
}

void UseStatsManager::DoOnAppPause(bool pause) {
  if (!m_saveData) return;
  auto& s = *m_saveData;
  const int64_t now = Now();
  if (pause) {
    s.SetString(kSessionFinished, fmt::format("{}", now));
    // The clock may have been set back during play; that stretch then counts as 0 instead of
    // reducing the total. Playing from 10000 to 25000 adds 15000 ms.
    const int64_t played = now > m_sessionStart ? now - m_sessionStart : 0;
    s.SetLong(kAccumulatedTime, s.GetLong(kAccumulatedTime) + played);
    // Moving the start keeps a second pause without a resume from adding the same stretch twice.
    m_sessionStart = now;
  } else {
    // A resume counts as a session but not as a boot: one boot with two resumes gives 3 sessions.
    s.SetInt(kSessionCount, s.GetInt(kSessionCount) + 1);
    s.SetInt(kSessionCountThisVersion, s.GetInt(kSessionCountThisVersion) + 1);
    s.SetInt(kTotalPlays, s.GetInt(kTotalPlays) + 1);
    m_sessionStart = now;
  }
}

int32_t UseStatsManager::BootCount() const { return m_saveData ? m_saveData->GetInt(kBootCount) : 0; }
int32_t UseStatsManager::SessionCount() const { return m_saveData ? m_saveData->GetInt(kSessionCount) : 0; }
int64_t UseStatsManager::InstallTime() const {
  return m_saveData ? m_saveData->GetLong(kInstallTime) : 0;
}

}  // namespace PLCore
