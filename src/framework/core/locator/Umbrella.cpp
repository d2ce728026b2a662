/*
 * Creates the single locator on first use and fills its three access slots as the managers are
 * handed over.
 */
#include "src/framework/core/locator/Umbrella.hpp"

#include "engine/core/StaticState.hpp"

namespace PLCore {

Umbrella& Umbrella::Instance() {
  static Umbrella* s_instance = nullptr;
  if (!s_instance) {
    s_instance = new Umbrella();
    // A reset empties the slots but keeps the instance, so references to it stay valid and the
    // first-call checks below let the slots be filled again.
    engine::StaticState::OnReset([] {
      s_instance->m_audioAccess.reset();
      s_instance->m_coreAccess.reset();
      s_instance->m_hapticsAccess.reset();
    });
  }
  return *s_instance;
}

void Umbrella::InitialiseAudioUmbrella(PLAudio::AudioManager* audioManager) {
  // The assignment deletes the earlier access, so a pointer kept from Audio() must not be used
  // afterwards.
  m_audioAccess = std::make_unique<AudioAccess>(audioManager);
}

void Umbrella::InitialiseCoreUmbrella(SaveData::SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
                                      DeviceSettingsManager* deviceSettingsManager,
                                      LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                                      NetworkSettingsManager* networkSettingsManager) {
  // Returning early keeps pointers already taken from Core() valid.
  if (m_coreAccess) return;
  m_coreAccess = std::make_unique<CoreAccess>(saveDataManager, useStatsManager, deviceSettingsManager,
                                              localPushNotification, coreUI, networkSettingsManager);
}

void Umbrella::InitialiseHapticsUmbrella(PLHaptics::Haptics::HapticsManager* hapticsManager) {
  if (m_hapticsAccess) return;
  m_hapticsAccess = std::make_unique<HapticsAccess>(hapticsManager);
}

}  // namespace PLCore
