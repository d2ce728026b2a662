/*
 * Claims the vendor id key unless another bucket already holds it.
 */
#include "src/framework/core/save/BucketDevice.hpp"

namespace PLCore::SaveData {

void BucketDevice::AddKeys(KeyBucketMap& keys) {
  keys.emplace(KEY_VENDOR_ID, this);
}

}  // namespace PLCore::SaveData
