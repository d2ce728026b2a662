#pragma once
// Keeps the use statistics in the save store's "BUCKET_USE_STATS" bucket: boots,
// play periods (visits), install time and versions, the end of the last play and
// the accumulated play time.
#include <chrono>
#include <cstdint>
#include <functional>

namespace PLCore::SaveData {
class SaveDataManager;
}

namespace PLCore {

class UseStatsManager {
 public:
  static constexpr const char* VERSION = "0.0.1.0";
  using Clock = std::function<int64_t()>;  // milliseconds since 1970-01-01 UTC

  explicit UseStatsManager(Clock clock = {});
  // Records a boot (and, on the very first boot, the install time and version).
  void Init(SaveData::SaveDataManager* saveData);
  // On pause: stores the end of play and adds the play time; on resume: counts a new
  // play period and restarts the clock.
  void DoOnAppPause(bool pause);

  int32_t BootCount() const;
  int32_t SessionCount() const;
  int64_t InstallTime() const;

 private:
  int64_t Now() const;

  SaveData::SaveDataManager* m_saveData = nullptr;
  Clock m_clock;
  int64_t m_sessionStart = 0;
};

}  // namespace PLCore
