#include "src/framework/audio/HapticsManager.hpp"

#include <random>
#include <string>

#include "engine/core/Routine.hpp"
#include "src/framework/audio/AutoHaptic.hpp"
#include "src/framework/audio/HapticsAndroid.hpp"
#include "src/framework/audio/SelectablePress.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/save/BucketHaptic.hpp"

namespace PLHaptics::Haptics {

ENGINE_REGISTER(HapticsManager, "PLHaptics.Haptics.HapticsManager")

namespace {

const std::string kEnabledKey(PLCore::SaveData::BucketHaptic::KEY_HAPTIC_ENABLED);

// Uniform in [0, 1): the top 24 bits of one draw, so 1 itself never comes out.
float UnitInterval(std::mt19937& generator) { return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f); }

}  // namespace

HapticsManager::HapticsManager() = default;
HapticsManager::~HapticsManager() = default;

void HapticsManager::Initialise() { Initialise(std::make_unique<HapticsAndroid>()); }

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> haptics) {
  m_haptics = std::move(haptics);
  m_supported = m_haptics && m_haptics->IsSupported();
}

bool HapticsManager::Enabled() const {
  const PLCore::CoreAccess* core = PLCore::Umbrella::Instance().Core();
  return core ? core->GetBool(kEnabledKey, true) : true;
}

void HapticsManager::SetEnabled(bool enabled) {
  if (PLCore::CoreAccess* core = PLCore::Umbrella::Instance().Core()) core->SetBool(kEnabledKey, enabled);
}

void HapticsManager::Trigger(HapticType type) {
  if (!m_haptics || !m_supported || !Enabled()) return;
  m_haptics->Trigger(static_cast<int32_t>(type));
}

void HapticsManager::TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst) {
  StartRoutine(PlayBurstSequence(hapticBurstAmount, timeBetweenHapticsBurst));
}

engine::Routine HapticsManager::PlayBurstSequence(int32_t hapticBurstAmount, float timeBetweenHaptics) {
  // A fresh generator per burst, seeded differently each time.
  std::mt19937 generator(std::random_device{}());
  for (int32_t i = 0; i < hapticBurstAmount; ++i) {
    Trigger(HapticType::MEDIUM);
    co_await engine::WaitForSeconds{timeBetweenHaptics * UnitInterval(generator)};
  }
}

void HapticsManager::Update() {
  // The press first: it is a few reads of this frame's input, while the switch is a
  // store lookup; both are plain reads, so the order changes nothing else.
  engine::SceneObject* pressed = PLAudio::SelectablePressedThisFrame();
  if (!pressed || pressed->CompareTag(PLGameplay::AutoHaptic::DONT_TRIGGER_HAPTIC_TAG)) return;
  if (!Enabled()) return;
  if (PLCore::HapticsAccess* haptics = PLCore::Umbrella::Instance().Haptics()) haptics->Trigger(HapticType::SELECTION);
}

}  // namespace PLHaptics::Haptics
