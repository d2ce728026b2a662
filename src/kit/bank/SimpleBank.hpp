#pragma once
// The player's money: one signed 64-bit balance kept in the settings store under
// "Bank". Every change updates the balance, stores it, then broadcasts it, so a
// listener always sees the stored value (and Money() equals its argument).
#include <cstdint>
#include <string_view>

#include "engine/core/Event.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"

namespace PLGameplay {

// Callback with one signed 64-bit value (`longInteger`).
using LongDelegate = engine::Event<int64_t>;

class SimpleBank : public PLCore::Utils::MonoSingleton<SimpleBank> {
  ENGINE_OBJECT(SimpleBank, PLCore::Utils::MonoSingleton<SimpleBank>)
 public:
  static constexpr std::string_view PREFS_BANK = "Bank";

  // Sent with the new balance after every change, and with the loaded balance by Init.
  static inline LongDelegate MoneyValueChanged;

  int64_t Money() const { return m_money; }

  // Loads the stored balance (0 when none or unreadable) and announces it.
  void Init() override;
  // `money` may be negative. Sums stop at the 64-bit limits.
  void AddMoney(int64_t money);
  void OverrideMoney(int64_t money);
  // Spends `cost` if the balance is at least `cost`; otherwise changes nothing.
  bool Purchase(int64_t cost);
  bool CanAfford(int64_t cost) const { return m_money >= cost; }

  static void SendMoneyValueChanged(int64_t newValue);

 private:
  void StoreAndSend();

  int64_t m_money = 0;
};

}  // namespace PLGameplay
