/*
 * Claims the haptic switch key; an entry already there is kept.
 */
#include "src/framework/core/save/BucketHaptic.hpp"

namespace PLCore::SaveData {

void BucketHaptic::AddKeys(KeyBucketMap& keys) {
  keys.emplace(KEY_HAPTIC_ENABLED, this);
}

}  // namespace PLCore::SaveData
