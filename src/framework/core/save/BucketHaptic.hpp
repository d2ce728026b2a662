/*
 * Ties one value key to the bucket's own storage key; the table, saving and loading are
 * BucketBase's.
 */
#pragma once
// The haptics manager's switch.
#include <string_view>

#include "src/framework/core/save/BucketBase.hpp"

namespace PLCore::SaveData {

class BucketHaptic : public BucketBase {
 public:
  // Changing this text would leave existing saves unread.
  static constexpr std::string_view BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
  static constexpr std::string_view KEY_HAPTIC_ENABLED = "haptic_enabled";

  void AddKeys(KeyBucketMap& keys) override;
  std::string GetBucketKey() const override { return std::string(BUCKET_KEY); }
};

}  // namespace PLCore::SaveData
