#pragma once
// Haptic feedback: a platform back end, the stored switch "haptic_enabled" and a
// burst player, plus automatic selection feedback on presses of selectable UI.
#include <cstdint>
#include <memory>

#include "engine/core/Routine.hpp"
#include "src/framework/audio/HapticsBase.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"

namespace PLHaptics::Haptics {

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

  // Creates the Android back end and asks it whether it is supported.
  void Initialise();
  // The same with a given back end (another platform's, or a test's).
  void Initialise(std::unique_ptr<HapticsBase> haptics);
  // The stored "haptic_enabled" switch, read from the save store on every call.
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Supported() const { return m_supported; }
  // Reaches the back end only when it exists, is supported and the switch is on.
  void Trigger(HapticType type);
  // Starts a burst of MEDIUM pulses, each followed by a random wait below
  // `timeBetweenHapticsBurst`, and returns at once.
  void TriggerBurst(int32_t hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f);
  // A press on a selectable UI control gives SELECTION feedback.
  void Update() override;

 private:
  engine::Routine PlayBurstSequence(int32_t hapticBurstAmount, float timeBetweenHaptics);

  std::unique_ptr<HapticsBase> m_haptics;
  bool m_supported = false;
};

}  // namespace PLHaptics::Haptics
