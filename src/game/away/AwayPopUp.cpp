/*
 * Shows the time away and animates the paid amount. Config must come first: it stores the amount,
 * writes both labels and starts the count, which Update then advances with unscaled time until
 * m_countSeconds is reached. Labels that are not assigned are skipped.
 */
#include "src/game/away/AwayPopUp.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "src/framework/core/format/NumberFormat.hpp"

ENGINE_REGISTER(AwayPopUp, "AwayPopUp")

void AwayPopUp::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_timeText", m_timeText);
  v.Field("m_amountText", m_amountText);
  v.Field("m_countSeconds", m_countSeconds);
  v.Method("Collect", &AwayPopUp::Collect);
}

std::string AwayPopUp::FormatDuration(double seconds) {
  // A negative duration counts as zero.
  const auto whole = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
  if (whole < 60) return fmt::format("{} s", whole);
  const int64_t minutes = whole / 60;
  if (minutes < 60) return fmt::format("{} min", minutes);
  // 3900 seconds are 65 minutes, shown as "1 h 05 min".
  return fmt::format("{} h {:02} min", minutes / 60, minutes % 60);
}

std::string AwayPopUp::AmountText(double elapsed) const {
  // A count time of zero or less shows the full amount at once. Otherwise, with 1.5 seconds, an
  // amount of 1000 reads 333 after 0.5 seconds.
  const double share = m_countSeconds > 0 ? std::clamp(elapsed / m_countSeconds, 0.0, 1.0) : 1.0;
  const auto shown = static_cast<int64_t>(std::floor(static_cast<double>(m_amount) * share));
  return "+ $" + PLCore::Format::Integer(shown);
}

void AwayPopUp::Config(const AwaySettlement& settlement) {
  m_amount = settlement.amount;
  m_elapsed = 0;
  m_counting = true;
  if (engine::Text* time = m_timeText.get()) {
    std::string text = settlement.capped() ? "Away " + FormatDuration(settlement.awaySeconds) + " (pays " +
                                                 FormatDuration(settlement.paidSeconds) + " at most)"
                                           : "Away for " + FormatDuration(settlement.awaySeconds);
    time->SetText(text);
  }
  if (engine::Text* amount = m_amountText.get()) amount->SetText(AmountText(0));
}

void AwayPopUp::Update() {
  if (!m_counting) return;
  m_elapsed += engine::Time::unscaledDeltaTime();
  // The label is still written in this last frame, where the clamped share is 1, so the count ends
  // on the full amount.
  if (m_elapsed >= m_countSeconds) m_counting = false;
  if (engine::Text* amount = m_amountText.get()) amount->SetText(AmountText(m_elapsed));
}
