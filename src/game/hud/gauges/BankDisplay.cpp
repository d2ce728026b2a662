/*
 * Writes the bank's balance to a text label, first from the bank itself in Awake and afterwards
 * from the amount each broadcast carries; both go through Show.
 */
#include "src/game/hud/gauges/BankDisplay.hpp"

#include "engine/core/Log.hpp"
#include "src/framework/core/format/NumberFormat.hpp"
#include "src/kit/bank/SimpleBank.hpp"

ENGINE_REGISTER(BankDisplay, "BankDisplay")

void BankDisplay::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_bankDisplay", m_bankDisplay, engine::Required);
  v.Field("m_prefix", m_prefix);
}

void BankDisplay::Awake() {
  // Fills the label before any change is broadcast; with no bank yet, it keeps its authored text
  // until the first one.
  if (const PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance()) Show(bank->Money());
  PLGameplay::SimpleBank::MoneyValueChanged.Add(this, &BankDisplay::HandleMoneyChanged);
}

void BankDisplay::OnDestroy() { PLGameplay::SimpleBank::MoneyValueChanged.Remove(this, &BankDisplay::HandleMoneyChanged); }

void BankDisplay::HandleMoneyChanged(int64_t money) { Show(money); }

void BankDisplay::Show(int64_t money) {
  engine::Text* label = m_bankDisplay.get();
  if (!label) {
    // Logged on every attempt, with the object's path to find it in the scene.
    engine::Log::Error("BankDisplay", "m_bankDisplay is not set on '{}'", sceneObject()->Path());
    return;
  }
  label->SetText(m_prefix + PLCore::Format::Integer(money));
}
