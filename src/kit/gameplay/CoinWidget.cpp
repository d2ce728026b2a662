/*
 * Shows the bank's balance and counts towards it when it changes. The bank's event sets the target
 * through SetValue, while a routine moves the shown number one step at a time. Both share
 * `m_value`, the target, and `m_followValue`, the number on its way there.
 */
#include "src/kit/gameplay/CoinWidget.hpp"

#include <functional>

#include "engine/core/Log.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/kit/gameplay/CounterSteps.hpp"

namespace PLGameplay {

ENGINE_REGISTER(CoinWidget, "PLGameplay.CoinWidget")

void CoinWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_currentMoney", m_currentMoney, engine::Required);
  v.Field("m_currencySuffix", m_currencySuffix);
  v.Field("m_currencyPrefix", m_currencyPrefix);
  v.Field("m_valueDelay", m_valueDelay);
  v.Field("m_valueInterpSpeed", m_valueInterpSpeed);
}

void CoinWidget::Awake() {
  // Subscribed before the first read, so a balance the bank announces later still arrives.
  SimpleBank::MoneyValueChanged.Add(this, &CoinWidget::HandleMoneyEarned);
  if (!m_currentMoney) engine::Log::Error(name(), "Money text is null");
  SetMoneyText();
}

void CoinWidget::OnEnable() {
  // Stops any earlier routine first; two running at once would double the counting speed.
  StopRoutine(m_counting);
  m_counting = StartRoutine(CountRoutine());
}

void CoinWidget::OnDisable() {
  StopRoutine(m_counting);
  m_counting = {};
}

void CoinWidget::OnDestroy() { SimpleBank::MoneyValueChanged.Remove(this, &CoinWidget::HandleMoneyEarned); }

void CoinWidget::SetMoneyText() {
  if (SimpleBank* bank = SimpleBank::Instance()) SetValue(bank->Money(), false);
}

void CoinWidget::SetValue(int64_t newValue, bool animate) {
  Show(Retarget(m_value, m_followValue, newValue, animate, std::equal_to<>()));
}

engine::Routine CoinWidget::CountRoutine() {
  for (;;) {
    // The loop idles at the target instead of ending, so a new target needs no restart.
    if (m_followValue != m_value) {
      m_followValue = NextCountedValue(m_followValue, m_value, m_valueInterpSpeed);
      Show(m_followValue);
    }
    co_await engine::WaitForSeconds{m_valueDelay};
  }
}

void CoinWidget::Show(int64_t shown) {
  if (engine::Text* label = m_currentMoney.get()) label->SetText(CounterText(m_currencyPrefix, shown, m_currencySuffix));
}

}  // namespace PLGameplay
