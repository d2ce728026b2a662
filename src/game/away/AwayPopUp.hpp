#pragma once
// "While you were away": tells how long the game was closed and counts the payment
// up from 0 on its amount label; its collect control closes it. The money is in
// the bank before the pop-up opens, so closing it (or never closing it) changes
// nothing stored.
#include <cstdint>
#include <string>

#include "engine/ui/Text.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/game/away/AwaySettlement.hpp"

class AwayPopUp : public PLCore::UI::PopUpBase {
  ENGINE_OBJECT(AwayPopUp, PLCore::UI::PopUpBase)
 public:
  void Config(const AwaySettlement& settlement);
  // Entry point for the collect control.
  void Collect() { Close(); }

  // "45 s", "12 min", "1 h 05 min"; whole seconds, rounded down.
  static std::string FormatDuration(double seconds);
  // The amount label after `elapsed` seconds of counting up to `amount`.
  std::string AmountText(double elapsed) const;

  void Update() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<engine::Text> m_timeText;
  engine::Ref<engine::Text> m_amountText;
  float m_countSeconds = 1.5f;

  int64_t m_amount = 0;
  double m_elapsed = 0;
  bool m_counting = false;
};
