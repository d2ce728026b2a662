#pragma once
// The scene's experience: owns the Experience on its own object, can keep its
// level and counter in the settings store between app starts, and holds the two
// game-wide experience broadcasts (also fired without a manager, by the hospital).
#include <cstdint>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/kit/gameplay/Experience.hpp"

namespace PLGameplay {

// Callback with one float (`floatValue`).
using FloatDelegate = engine::Event<float>;
// Callback with the new `level` and its `reward`.
using LevelUpDelegate = engine::Event<int32_t, int32_t>;

class ExperienceManager : public PLCore::Utils::MonoSingleton<ExperienceManager> {
  ENGINE_OBJECT(ExperienceManager, PLCore::Utils::MonoSingleton<ExperienceManager>)
 public:
  static constexpr std::string_view CURRENT_XP = "current_xp";
  static constexpr std::string_view CURRENT_LEVEL = "current_level";

  // Progress within the level after every change.
  static inline FloatDelegate XPChanged;
  // The level just reached and the reward of its entry.
  static inline LevelUpDelegate LevelUp;

  int32_t Level() const;
  int32_t CurrentXP() const;
  int32_t MaxLevel() const;
  float CurrentXPNormalized() const;

  // Finds the model on this object and, when saving between boots, loads the stored state.
  void Init() override;
  // Level-up first (and its stored level), then progress (and the stored counter).
  void GiveXP(int32_t xp);

  static void SendXPChangedEvent(float normalizedValue);
  static void SendLevelUpEvent(int32_t newValue, int32_t reward);

  void SetSaveBetweenBoots(bool on) { m_saveBetweenBoots = on; }
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  bool m_saveBetweenBoots = false;
  engine::Ref<Experience> m_xp;
};

}  // namespace PLGameplay
