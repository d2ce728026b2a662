/*
 * Enters this bucket as the holder of its ten statistics keys. A key that is already in the map
 * stays with the bucket that entered it first, because emplace does not overwrite.
 */
#include "src/framework/core/save/BucketUseStats.hpp"

namespace PLCore::SaveData {

void BucketUseStats::AddKeys(KeyBucketMap& keys) {
  keys.emplace(KEY_SESSION_COUNT, this);
  keys.emplace(KEY_BOOT_COUNT, this);
  keys.emplace(KEY_INSTALL_TIME, this);
  keys.emplace(KEY_SESSION_COUNT_THIS_VERSION, this);
  keys.emplace(KEY_BOOT_COUNT_THIS_VERSION, this);
  keys.emplace(KEY_SESSION_FINISHED_TIME_STAMP, this);
  keys.emplace(KEY_ACCUMULATIVE_SESSION_TIME, this);
  keys.emplace(KEY_TOTAL_NUMBER_OF_PLAYS, this);
  keys.emplace(KEY_CURRENT_INSTALL_VERSION, this);
  keys.emplace(KEY_ORIGINAL_INSTALL_VERSION, this);
}

}  // namespace PLCore::SaveData
