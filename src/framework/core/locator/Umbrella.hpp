#pragma once
// The service locator. Reading Instance() before start-up is allowed: its three
// access objects are then still empty.
#include <memory>

#include "src/framework/core/locator/AudioAccess.hpp"
#include "src/framework/core/locator/CoreAccess.hpp"
#include "src/framework/core/locator/HapticsAccess.hpp"

namespace PLCore {

class Umbrella {
 public:
  static Umbrella& Instance();

  // Replaces any earlier audio access.
  void InitialiseAudioUmbrella(PLAudio::AudioManager* audioManager);
  // Only the first call creates the core access; later calls change nothing.
  void InitialiseCoreUmbrella(SaveData::SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
                              DeviceSettingsManager* deviceSettingsManager,
                              LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                              NetworkSettingsManager* networkSettingsManager);
  // Only the first call creates the haptics access.
  void InitialiseHapticsUmbrella(PLHaptics::Haptics::HapticsManager* hapticsManager);

  AudioAccess* Audio() const { return m_audioAccess.get(); }
  CoreAccess* Core() const { return m_coreAccess.get(); }
  HapticsAccess* Haptics() const { return m_hapticsAccess.get(); }

 private:
  std::unique_ptr<AudioAccess> m_audioAccess;
  std::unique_ptr<CoreAccess> m_coreAccess;
  std::unique_ptr<HapticsAccess> m_hapticsAccess;
};

}  // namespace PLCore
