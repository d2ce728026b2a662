/*
 * Claims the audio switch keys; emplace keeps an earlier bucket's claim.
 */
#include "src/framework/core/save/BucketAudio.hpp"

namespace PLCore::SaveData {

void BucketAudio::AddKeys(KeyBucketMap& keys) {
  keys.emplace(KEY_MUSIC_ENABLED, this);
  keys.emplace(KEY_SFX_ENABLED, this);
}

}  // namespace PLCore::SaveData
