#pragma once
// Device values of the framework: the vendor id.
#include <string_view>

#include "src/framework/core/save/BucketBase.hpp"

namespace PLCore::SaveData {

class BucketDevice : public BucketBase {
 public:
  static constexpr std::string_view BUCKET_KEY = "BUCKET_DEVICE";
  static constexpr std::string_view KEY_VENDOR_ID = "vendor_id";

  void AddKeys(KeyBucketMap& keys) override;
  std::string GetBucketKey() const override { return std::string(BUCKET_KEY); }
};

}  // namespace PLCore::SaveData
