#pragma once
// The three upgrade tracks (hospital size, price, speed) and the tap multiplier.
// A track's level lives in the settings store under "level" + the track's name and
// is read afresh on every question; its price grows with the square of the level
// and its benefit linearly. The manager also pays each cured patient (money and
// experience) and every level-up reward.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/framework/input/TouchArea.hpp"

class UpgradeManager : public PLCore::Utils::MonoSingleton<UpgradeManager> {
  ENGINE_OBJECT(UpgradeManager, PLCore::Utils::MonoSingleton<UpgradeManager>)
 public:
  // The member names are part of the stored level keys.
  enum class UpgradeType : int32_t { HOSPITAL_SIZE = 0, PRICE = 1, SPEED = 2 };

  struct Cost {
    float startingValue = 0.0f;
    float multiplier = 0.0f;
    void Reflect(engine::ReflectVisitor& v) {
      v.Field("startingValue", startingValue);
      v.Field("multiplier", multiplier);
    }
  };
  struct Benefit {
    float startingValue = 0.0f;
    float multiplier = 0.0f;
    void Reflect(engine::ReflectVisitor& v) {
      v.Field("startingValue", startingValue);
      v.Field("multiplier", multiplier);
    }
  };
  struct LevelSettings {
    bool isCapped = false;
    int32_t levelCap = 0;
    void Reflect(engine::ReflectVisitor& v) {
      v.Field("isCapped", isCapped);
      v.Field("levelCap", levelCap);
    }
  };
  // The fields every track's settings share; each track has its own record type.
  struct TrackSettings {
    Cost cost;
    Benefit benefit;
    LevelSettings levelSettings;
    void Reflect(engine::ReflectVisitor& v) {
      v.Field("cost", cost);
      v.Field("benefit", benefit);
      v.Field("levelSettings", levelSettings);
    }
  };
  struct HospitalSizeSettings : TrackSettings {};
  struct PriceSettings : TrackSettings {};
  struct SpeedSettings : TrackSettings {};

  // The track and its new level.
  using TypeDelegate = engine::Event<UpgradeType, int32_t>;

  static constexpr std::string_view LEVEL = "level";
  // After every upgrade, once the new level is stored.
  static inline TypeDelegate Upgraded;
  // When the hospital-size track reaches exactly the unlock level.
  static inline TypeDelegate NewWorldUnlocked;

  // "level" followed by the member name (the number for a value outside the enum).
  static std::string LevelKey(UpgradeType type);

  int32_t GetLevel(UpgradeType type) const;
  int64_t GetCost(UpgradeType type) const;
  // `clamp` matters for SPEED only: the benefit times the tap multiplier, within [0, maxSpeedBenefit].
  float GetBenefit(UpgradeType type, bool clamp) const;
  // GetBenefit(SPEED, true), which every patient and doctor asks for every frame:
  // inline, with the speed level as last read while the store has not changed.
  float SpeedFactor() const {
    const float steps = StepsOf(KeptSpeedLevel());
    const float benefit = m_speedSettings.benefit.startingValue + m_speedSettings.benefit.multiplier * steps;
    return Clamp(benefit * m_tapMult, 0.0f, maxSpeedBenefit);
  }
  bool CanAfford(UpgradeType type) const;
  bool IsAtLevelCap(UpgradeType type) const;
  // Buys one level. Callers check CanAfford and IsAtLevelCap first; a purchase the
  // bank refuses raises nothing and fires no event.
  void Upgrade(UpgradeType type);
  int32_t GetLevelToUnlockWorld() const { return m_levelToUnlockWorld; }
  float GetMinSpeed() const { return minTapMult; }
  float GetMaxSpeed() const { return maxTapMult; }
  // The speed factor of a hospital nobody taps: the tap multiplier at its floor.
  float GetIdleSpeedBenefit() const;
  float GetNormalisedTapMult() const;
  float TapMult() const { return m_tapMult; }
  // Pays one cured patient: the price benefit's integer part as money and as experience.
  void HandlePatientCured();
  // Each 0 for a value outside the enum.
  float GetStartingCost(UpgradeType type) const;
  float GetMultiplier(UpgradeType type) const;
  float GetStartingBenefit(UpgradeType type) const;
  float GetBenefitMult(UpgradeType type) const;

  static void SendUpgraded(UpgradeType upgradeType, int32_t level);
  static void SendNewWorldUnlocked(UpgradeType upgradeType, int32_t level);

  // Handler of the experience level-up broadcast: pays the reward into the bank.
  void LevelUpEvent(int32_t integer, int32_t reward);
  // Handler of the touch area's broadcast: a press raises the tap multiplier, a
  // release changes nothing; the per-frame decay brings it back down.
  void TouchArea_Input(PLGameplay::TouchArea::PressType press);

  void Init() override {}
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

  // Tuning otherwise authored in the scene.
  void SetTrackSettings(UpgradeType type, const TrackSettings& settings);
  void SetTapTuning(float increasePerTap, float decreasePerFrame, float minMult, float maxMult, float maxSpeed);
  void SetLevels(int32_t levelToUnlockWorld, int32_t defaultLevel);

 protected:
  // Its own creation hook: subscribes to the broadcasts it handles. The singleton
  // registers and initialises on the first Instance() instead.
  void Awake() override;

 private:
  // Levels 0 and 1 give the same benefit.
  static float StepsOf(int32_t level) { return level == 0 ? 1.0f : static_cast<float>(level); }
  // Lower bound first: with the bounds crossed the lower one wins, and no bound order is required.
  static float Clamp(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
  }
  int32_t KeptSpeedLevel() const {
    const KeptLevel& kept = keptLevels_[static_cast<int32_t>(UpgradeType::SPEED)];
    if (kept.valid && kept.storeChange == engine::SettingsStore::Instance().changeCount() &&
        kept.defaultLevel == m_defaultLevel)
      return kept.level;
    return GetLevel(UpgradeType::SPEED);
  }
  const TrackSettings* SettingsOf(UpgradeType type) const;
  void PlayPopSound() const;

  HospitalSizeSettings m_hospitalSizeSettings;
  PriceSettings m_priceSettings;
  SpeedSettings m_speedSettings;
  int32_t m_levelToUnlockWorld = 0;
  int32_t m_defaultLevel = 0;
  float m_tapMultIncreasePerTap = 0.05f;
  float m_tapMultDecreasePerFrame = 0.05f;
  float maxTapMult = 0.0f;
  float minTapMult = 0.0f;
  float maxSpeedBenefit = 0.0f;
  float m_tapMult = 1.0f;

  // The known tracks' levels as last read, with the store's change count and the
  // default then: the speed factor asks for them for every patient every frame.
  struct KeptLevel {
    bool valid = false;
    uint64_t storeChange = 0;
    int32_t defaultLevel = 0;
    int32_t level = 0;
  };
  mutable KeptLevel keptLevels_[3];
};
