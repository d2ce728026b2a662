#pragma once
// The game's real audio content (HOSPITAL_CONTENT_DIR) over a fresh headless
// world with the save store and the core access object in place, as start-up
// leaves them before the audio manager is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Resources.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace game_audio_content {

inline float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

inline double Rms(std::span<const float> samples, std::size_t stride = 1) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < samples.size(); i += stride, ++count) sum += static_cast<double>(samples[i]) * samples[i];
  return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

class GameAudioContentTest : public ::testing::Test {
 protected:
  GameAudioContentTest() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
    engine::Resources::Clear();
    world.Step();  // a first frame, so frame time is the fixed step from here on
    save.Initialise(nullptr);
    PLCore::Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~GameAudioContentTest() override {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(previousRoot_);
  }

 private:
  std::string previousRoot_ = engine::Resources::ContentRoot();

 protected:
  testing_support::TestWorld world;
  PLCore::SaveData::SaveDataManager save;
};

}  // namespace game_audio_content
