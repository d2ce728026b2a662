/*
 * Names the audio bucket's stored entry and its two value keys; value access, saving and loading
 * come from BucketBase.
 */
#pragma once
// The audio manager's music and sound-effect switches.
#include <string_view>

#include "src/framework/core/save/BucketBase.hpp"

namespace PLCore::SaveData {

class BucketAudio : public BucketBase {
 public:
  // Existing saves are found under this text, so changing it leaves them unread.
  static constexpr std::string_view BUCKET_KEY = "Audio";
  static constexpr std::string_view KEY_MUSIC_ENABLED = "MUSIC_ENABLED";
  static constexpr std::string_view KEY_SFX_ENABLED = "SFX_ENABLED";

  void AddKeys(KeyBucketMap& keys) override;
  std::string GetBucketKey() const override { return std::string(BUCKET_KEY); }
};

}  // namespace PLCore::SaveData
