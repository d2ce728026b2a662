#pragma once
// Haptic feedback: a platform back end, the stored switch "haptic_enabled" and a
// burst player, plus automatic selection feedback on presses of selectable UI.
#include <cstdint>
#include <memory>

#include "src/core/base/BaseBehaviour.hpp"

namespace PLHaptics::Haptics {

class HapticsBase;

class HapticsManager : public PLCore::Utils::BaseBehaviour {
  ENGINE_OBJECT(HapticsManager, PLCore::Utils::BaseBehaviour)
 public:
  enum class HapticType : int32_t {
    SELECTION = 0,
    LIGHT = 1,
    MEDIUM = 2,
    HEAVY = 3,
    NOTIFICATION = 4,
    SUCCESS = 5,
    WARNING = 6,
    FAIL = 7,
  };

  HapticsManager();
  ~HapticsManager() override;

  void Initialise();
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Supported() const { return m_supported; }
  void Trigger(HapticType type);
  void TriggerBurst(int32_t hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f);
  void Update() override;

 private:
  engine::Routine PlayBurstSequence(int32_t hapticBurstAmount, float timeBetweenHaptics);

  std::unique_ptr<HapticsBase> m_haptics;
  bool m_supported = false;
};

}  // namespace PLHaptics::Haptics
