/*
 * Keeps the balance in memory and mirrors it to the settings store. AddMoney, OverrideMoney and
 * Purchase all finish in StoreAndSend, which writes before it broadcasts; Init only loads and
 * broadcasts.
 */
#include "src/kit/bank/SimpleBank.hpp"

#include "engine/core/StaticState.hpp"
#include "src/kit/bank/SaturatingMath.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SimpleBank, "PLGameplay.SimpleBank")

namespace {
// The event is static and outlives any one bank, so its listeners are dropped when the engine
// resets static state.
const bool kResetRegistered = (engine::StaticState::OnReset([] { SimpleBank::MoneyValueChanged.Clear(); }), true);
}  // namespace

void SimpleBank::Init() {
  m_money = SettingsStoreExtension::GetLong(PREFS_BANK, 0);
  SendMoneyValueChanged(m_money);
}

void SimpleBank::AddMoney(int64_t money) {
  m_money = SaturatingAdd(m_money, money);
  StoreAndSend();
}

void SimpleBank::OverrideMoney(int64_t money) {
  m_money = money;
  StoreAndSend();
}

bool SimpleBank::Purchase(int64_t cost) {
  if (m_money < cost) return false;
  m_money = SaturatingSub(m_money, cost);
  StoreAndSend();
  return true;
}

void SimpleBank::SendMoneyValueChanged(int64_t newValue) {
  if (MoneyValueChanged.HasListeners()) MoneyValueChanged.Invoke(newValue);
}

void SimpleBank::StoreAndSend() {
  SettingsStoreExtension::SetLong(PREFS_BANK, m_money);
  SendMoneyValueChanged(m_money);
}

}  // namespace PLGameplay
