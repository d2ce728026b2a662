/*
 * Gives the use statistics one bucket, stored as a single entry, and fixes the text of each key
 * inside it. AddKeys maps the keys to this bucket, while value access, saving and loading are
 * inherited from BucketBase.
 */
#pragma once
// The use statistics keeper's counters, times and installed versions.
#include <string_view>

#include "src/framework/core/save/BucketBase.hpp"

namespace PLCore::SaveData {

class BucketUseStats : public BucketBase {
 public:
  static constexpr std::string_view BUCKET_KEY = "BUCKET_USE_STATS";
  // These texts are the names inside the saved table: a renamed one no longer finds values from
  // earlier saves, and a new one needs its line in AddKeys.
  static constexpr std::string_view KEY_SESSION_COUNT = "stats_session_count";
  static constexpr std::string_view KEY_BOOT_COUNT = "stats_boot_count";
  static constexpr std::string_view KEY_INSTALL_TIME = "stats_install_time";
  static constexpr std::string_view KEY_SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
  static constexpr std::string_view KEY_BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
  static constexpr std::string_view KEY_SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
  static constexpr std::string_view KEY_ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
  static constexpr std::string_view KEY_TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
  static constexpr std::string_view KEY_CURRENT_INSTALL_VERSION = "current_install_version";
  static constexpr std::string_view KEY_ORIGINAL_INSTALL_VERSION = "original_install_version";

  void AddKeys(KeyBucketMap& keys) override;
  std::string GetBucketKey() const override { return std::string(BUCKET_KEY); }
};

}  // namespace PLCore::SaveData
