/*
 * Turns stored levels into prices, benefits and a speed factor, and moves money through the bank
 * for purchases, cures and level-up rewards. Costs and benefits rest on GetLevel, which keeps each
 * known level until the store's change count or the default level differs; Upgrade therefore only
 * writes the store and leaves the kept copy to be refreshed on the next read. The tap multiplier
 * lives in memory alone: presses raise it, each Update lowers it, and the clamped speed benefit is
 * multiplied by it.
 */
#include "src/game/economy/UpgradeManager.hpp"

#include "engine/core/StaticState.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/kit/bank/SaturatingMath.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/FloatTruncation.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"

ENGINE_REGISTER(UpgradeManager, "UpgradeManager")

namespace {

// The events are static and would keep their listeners across a reset of static state, so both are
// emptied then.
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 UpgradeManager::Upgraded.Clear();
                                 UpgradeManager::NewWorldUnlocked.Clear();
                               }),
                               true);

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

}  // namespace

void UpgradeManager::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_hospitalSizeSettings", m_hospitalSizeSettings);
  v.Field("m_priceSettings", m_priceSettings);
  v.Field("m_speedSettings", m_speedSettings);
  v.Field("m_levelToUnlockWorld", m_levelToUnlockWorld);
  v.Field("m_defaultLevel", m_defaultLevel);
  v.Field("m_tapMultIncreasePerTap", m_tapMultIncreasePerTap);
  v.Field("m_tapMultDecreasePerFrame", m_tapMultDecreasePerFrame);
  v.Field("maxTapMult", maxTapMult);
  v.Field("minTapMult", minTapMult);
  v.Field("maxSpeedBenefit", maxSpeedBenefit);
}

// These strings name saved values. Changing one would make GetLevel miss the level stored under
// the old key and fall back to the default.
std::string UpgradeManager::LevelKey(UpgradeType type) {
  switch (type) {
    case UpgradeType::HOSPITAL_SIZE:
      return std::string(LEVEL) + "HOSPITAL_SIZE";
    case UpgradeType::PRICE:
      return std::string(LEVEL) + "PRICE";
    case UpgradeType::SPEED:
      return std::string(LEVEL) + "SPEED";
  }
  return std::string(LEVEL) + std::to_string(static_cast<int32_t>(type));
}

// Null for a value outside the enum; the getters built on this turn that into 0, and IsAtLevelCap
// into false.
const UpgradeManager::TrackSettings* UpgradeManager::SettingsOf(UpgradeType type) const {
  switch (type) {
    case UpgradeType::HOSPITAL_SIZE:
      return &m_hospitalSizeSettings;
    case UpgradeType::PRICE:
      return &m_priceSettings;
    case UpgradeType::SPEED:
      return &m_speedSettings;
  }
  return nullptr;
}

int32_t UpgradeManager::GetLevel(UpgradeType type) const {
  // The speed factor asks for this every frame; the known keys are built once.
  static const std::string kKeys[] = {LevelKey(UpgradeType::HOSPITAL_SIZE), LevelKey(UpgradeType::PRICE),
                                      LevelKey(UpgradeType::SPEED)};
  // The number indexes both kKeys and keptLevels_, so the order of the keys must follow the enum:
  // size 0, price 1, speed 2.
  const auto index = static_cast<int32_t>(type);
  if (index >= 0 && index < 3) {
    const engine::SettingsStore& store = Store();
    KeptLevel& kept = keptLevels_[index];
    // The default level is compared as well because SetLevels can change it without any change to
    // the store.
    if (!kept.valid || kept.storeChange != store.changeCount() || kept.defaultLevel != m_defaultLevel) {
      kept = {true, store.changeCount(), m_defaultLevel, store.GetInt(kKeys[index], m_defaultLevel)};
    }
    return kept.level;
  }
  return Store().GetInt(LevelKey(type), m_defaultLevel);
}

int64_t UpgradeManager::GetCost(UpgradeType type) const {
  const int32_t level = GetLevel(type);
  // Squared in 64 bits: from level 46341 on a 32-bit square would overflow into a negative price.
  const int64_t square = int64_t{level} * level;
  const float squareAsFloat = static_cast<float>(square);
  // A starting cost of 100 and a multiplier of 5 give 100 + 5 * 16 = 180 at level 4. Above 2^24 a
  // float no longer holds every whole number, so very large prices move in coarser steps.
  const float cost = GetStartingCost(type) + GetMultiplier(type) * squareAsFloat;
  return TruncateTowardZero<int64_t>(cost);
}

// Without the clamp this is the plain line through the level, free of the tap multiplier and of
// any limit. Starting at 10 with a multiplier of 2.5, levels 0 and 1 both give 12.5 and level 2
// gives 15.
float UpgradeManager::GetBenefit(UpgradeType type, bool clamp) const {
  if (type == UpgradeType::SPEED && clamp) return SpeedFactor();
  return GetStartingBenefit(type) + GetBenefitMult(type) * StepsOf(GetLevel(type));
}

float UpgradeManager::GetIdleSpeedBenefit() const {
  // Uses the floor of the tap multiplier instead of its current value, so the result does not move
  // while the player taps. OfflineEarnings relies on that to price time away.
  return Clamp(GetBenefit(UpgradeType::SPEED, false) * minTapMult, 0.0f, maxSpeedBenefit);
}

bool UpgradeManager::CanAfford(UpgradeType type) const {
  PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance();
  // Without a bank nothing is affordable.
  return bank && bank->CanAfford(GetCost(type));
}

bool UpgradeManager::IsAtLevelCap(UpgradeType type) const {
  const TrackSettings* settings = SettingsOf(type);
  // The cap counts only when isCapped is set. Comparing with >= also holds back a stored level
  // that already lies above the cap.
  return settings && settings->levelSettings.isCapped && GetLevel(type) >= settings->levelSettings.levelCap;
}

void UpgradeManager::Upgrade(UpgradeType type) {
  // Played before the purchase is tried, so a refused one is heard too.
  PlayPopSound();
  PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance();
  // A refused purchase must not hand out the level for free.
  if (!bank || !bank->Purchase(GetCost(type))) return;
  // Saturating, so a level at the 32-bit maximum stays there instead of wrapping to a negative
  // one. The price was taken at the old level: going from 4 to 5 costs what GetCost gives for 4.
  const int32_t level = PLGameplay::SaturatingAdd(GetLevel(type), int32_t{1});
  Store().SetInt(LevelKey(type), level);
  // Levels rise by one per purchase, so equality cannot skip the unlock level and does not fire
  // again on later purchases. The level is stored before either event, so a listener that asks
  // GetLevel sees the new one.
  if (type == UpgradeType::HOSPITAL_SIZE && level == m_levelToUnlockWorld) SendNewWorldUnlocked(type, level);
  SendUpgraded(type, level);
}

void UpgradeManager::PlayPopSound() const {
  // Without the audio service (no start-up) there is nothing to play the sound with.
  PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio();
  PLAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
  if (!sounds) return;
  PLCore::Plimso::PlaySFX(&sounds->Pop, 0, true, false, {}, ProjectAudioChannels::CHANNEL_MAIN, 1.0f);
}

float UpgradeManager::GetNormalisedTapMult() const {
  // Equal bounds would make the division below 0 by 0 or worse.
  if (minTapMult == maxTapMult) return 0.0f;
  // With bounds 1 and 3, a multiplier of 2 reads as 0.5.
  return Clamp((m_tapMult - minTapMult) / (maxTapMult - minTapMult), 0.0f, 1.0f);
}

void UpgradeManager::HandlePatientCured() {
  const float price = GetBenefit(UpgradeType::PRICE, false);
  // Money and experience share this whole number, so a price of 12.9 pays 12 of each.
  // MoneyPerIdleSecondPerRatio in OfflineEarnings truncates the same way and must change together
  // with this.
  const int32_t payment = TruncateTowardZero<int32_t>(price);
  if (PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance()) bank->AddMoney(int64_t{payment});
  if (XPManager* xp = XPManager::Instance()) xp->GiveXP(payment);
}

float UpgradeManager::GetStartingCost(UpgradeType type) const {
  const TrackSettings* settings = SettingsOf(type);
  return settings ? settings->cost.startingValue : 0.0f;
}

float UpgradeManager::GetMultiplier(UpgradeType type) const {
  const TrackSettings* settings = SettingsOf(type);
  return settings ? settings->cost.multiplier : 0.0f;
}

float UpgradeManager::GetStartingBenefit(UpgradeType type) const {
  const TrackSettings* settings = SettingsOf(type);
  return settings ? settings->benefit.startingValue : 0.0f;
}

float UpgradeManager::GetBenefitMult(UpgradeType type) const {
  const TrackSettings* settings = SettingsOf(type);
  return settings ? settings->benefit.multiplier : 0.0f;
}

void UpgradeManager::SendUpgraded(UpgradeType upgradeType, int32_t level) {
  if (Upgraded.HasListeners()) Upgraded.Invoke(upgradeType, level);
}

void UpgradeManager::SendNewWorldUnlocked(UpgradeType upgradeType, int32_t level) {
  if (NewWorldUnlocked.HasListeners()) NewWorldUnlocked.Invoke(upgradeType, level);
}

void UpgradeManager::LevelUpEvent(int32_t /*integer*/, int32_t reward) {
  if (PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance()) bank->AddMoney(int64_t{reward});
}

void UpgradeManager::TouchArea_Input(PLGameplay::TouchArea::PressType press) {
  if (press != PLGameplay::TouchArea::PressType::DOWN) return;
  // The floor of a press is 1, not minTapMult: a press never leaves the multiplier below normal speed.
  m_tapMult = Clamp(m_tapMult + m_tapMultIncreasePerTap, 1.0f, maxTapMult);
}

// Each subscription here needs its counterpart in OnDestroy, or the static events would go on
// calling a destroyed object.
void UpgradeManager::Awake() {
  PLGameplay::ExperienceManager::LevelUp.Add(this, &UpgradeManager::LevelUpEvent);
  PLGameplay::TouchArea::Input.Add(this, &UpgradeManager::TouchArea_Input);
}

void UpgradeManager::Update() {
  // Per frame, not per second: faster frames decay faster.
  m_tapMult = Clamp(m_tapMult - m_tapMultDecreasePerFrame, minTapMult, maxTapMult);
}

void UpgradeManager::OnDestroy() {
  BaseBehaviour::OnDestroy();
  PLGameplay::ExperienceManager::LevelUp.Remove(this, &UpgradeManager::LevelUpEvent);
  PLGameplay::TouchArea::Input.Remove(this, &UpgradeManager::TouchArea_Input);
}

void UpgradeManager::SetTrackSettings(UpgradeType type, const TrackSettings& settings) {
  switch (type) {
    case UpgradeType::HOSPITAL_SIZE:
      // Each track has its own derived type, which cannot be assigned from the shared base
      // directly; the cast to the base copies the common fields.
      static_cast<TrackSettings&>(m_hospitalSizeSettings) = settings;
      break;
    case UpgradeType::PRICE:
      static_cast<TrackSettings&>(m_priceSettings) = settings;
      break;
    case UpgradeType::SPEED:
      static_cast<TrackSettings&>(m_speedSettings) = settings;
      break;
  }
}

void UpgradeManager::SetTapTuning(float increasePerTap, float decreasePerFrame, float minMult, float maxMult,
                                  float maxSpeed) {
  // The current multiplier is left as it is; the next Update clamps it into the new bounds.
  m_tapMultIncreasePerTap = increasePerTap;
  m_tapMultDecreasePerFrame = decreasePerFrame;
  minTapMult = minMult;
  maxTapMult = maxMult;
  maxSpeedBenefit = maxSpeed;
}

void UpgradeManager::SetLevels(int32_t levelToUnlockWorld, int32_t defaultLevel) {
  m_levelToUnlockWorld = levelToUnlockWorld;
  m_defaultLevel = defaultLevel;
}
