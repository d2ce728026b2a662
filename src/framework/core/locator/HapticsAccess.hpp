/*
 * Passes each call straight to the haptics manager it was given and keeps no state beyond that
 * pointer.
 */
#pragma once
// Haptics through the service locator; forwards to the haptics manager unchecked.
#include "src/framework/audio/HapticsManager.hpp"

namespace PLCore {

class HapticsAccess {
 public:
  using HapticType = PLHaptics::Haptics::HapticsManager::HapticType;
  // The pointer is borrowed, not owned. Every call but Manager() dereferences it, so the manager
  // must be non-null and outlive this object.
  explicit HapticsAccess(PLHaptics::Haptics::HapticsManager* hapticsManager) : m_hapticsManager(hapticsManager) {}

  void Trigger(HapticType hapticType) { m_hapticsManager->Trigger(hapticType); }
  void TriggerBurst(int32_t hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f) {
    m_hapticsManager->TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst);
  }
  bool GetSupported() const { return m_hapticsManager->Supported(); }
  bool GetEnabled() const { return m_hapticsManager->Enabled(); }
  void SetEnabled(bool enabled) { m_hapticsManager->SetEnabled(enabled); }
  PLHaptics::Haptics::HapticsManager* Manager() const { return m_hapticsManager; }

 private:
  PLHaptics::Haptics::HapticsManager* m_hapticsManager;
};

}  // namespace PLCore
