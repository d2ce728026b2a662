#pragma once
// The bank balance as grouped digits between a currency prefix and suffix. It
// never jumps: after a change it counts from the previous balance to the new one,
// one step every `m_valueDelay` seconds.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class CoinWidget : public engine::Behaviour {
  ENGINE_OBJECT(CoinWidget, engine::Behaviour)
 public:
  // Shows the bank's balance at once.
  void SetMoneyText();
  // A new target. Without animation it is shown at once; with animation the count
  // restarts from the previous target, not from the number on screen.
  void SetValue(int64_t newValue, bool animate);
  void HandleMoneyEarned(int64_t newAmmount) { SetValue(newAmmount, true); }

  int64_t Value() const { return m_value; }
  int64_t FollowValue() const { return m_followValue; }

  // Created: listens to the bank and shows its balance.
  void Awake() override;
  // The counting routine runs while the widget is enabled: one routine, however
  // often the widget is switched off and on.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Routine CountRoutine();
  void Show(int64_t shown);

  engine::Ref<engine::Text> m_currentMoney;
  std::string m_currencySuffix;
  std::string m_currencyPrefix;
  float m_valueDelay = 0.03f;
  // Divisor of the remaining distance per step.
  int32_t m_valueInterpSpeed = 4;
  int64_t m_value = 0;
  int64_t m_followValue = 0;
  engine::RoutineHandle m_counting;
};

}  // namespace PLGameplay
