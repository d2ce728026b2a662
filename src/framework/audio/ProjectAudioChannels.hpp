#pragma once
// The game's channel numbers: positions of the game mixer's groups. The treatment
// sounds rotate over five channels per kind so overlapping treatments do not cut
// each other off.
#include <cstdint>

class ProjectAudioChannels {
 public:
  // The same channel as AudioManager::CHANNEL_SFX.
  static constexpr int32_t CHANNEL_MAIN = 2;
  static constexpr int32_t CHANNEL_AMBIENCE = 3;
  static constexpr int32_t CHANNEL_PAGE = 4;
  static constexpr int32_t CHANNEL_DEF_1 = 5;
  static constexpr int32_t CHANNEL_DEF_2 = 6;
  static constexpr int32_t CHANNEL_DEF_3 = 7;
  static constexpr int32_t CHANNEL_DEF_4 = 8;
  static constexpr int32_t CHANNEL_DEF_5 = 9;
  static constexpr int32_t CHANNEL_HULK_1 = 10;
  static constexpr int32_t CHANNEL_HULK_2 = 11;
  static constexpr int32_t CHANNEL_HULK_3 = 12;
  static constexpr int32_t CHANNEL_HULK_4 = 13;
  static constexpr int32_t CHANNEL_HULK_5 = 14;
  static constexpr int32_t CHANNEL_ZAP_1 = 15;
  static constexpr int32_t CHANNEL_ZAP_2 = 16;
  static constexpr int32_t CHANNEL_ZAP_3 = 17;
  static constexpr int32_t CHANNEL_ZAP_4 = 18;
  static constexpr int32_t CHANNEL_ZAP_5 = 19;
};
