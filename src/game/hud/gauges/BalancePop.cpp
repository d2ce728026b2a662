/*
 * A rise of the bank's money starts a clock, m_elapsed, which Update advances and scale turns into
 * a size that Apply writes to the target. At rest the clock is negative and Update leaves the
 * target's scale alone.
 */
#include "src/game/hud/gauges/BalancePop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "src/kit/bank/SimpleBank.hpp"

ENGINE_REGISTER(BalancePop, "BalancePop")

void BalancePop::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_target", m_target, engine::Required);
  v.Field("m_peakScale", m_peakScale, engine::Between(1.0f, 3.0f));
  v.Field("m_duration", m_duration, engine::Between(0.01f, 5.0f));
}

void BalancePop::Awake() {
  if (const PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance()) {
    m_lastMoney = bank->Money();
    m_knowsMoney = true;
  }
  PLGameplay::SimpleBank::MoneyValueChanged.Add(this, &BalancePop::HandleMoneyChanged);
}

void BalancePop::OnDestroy() { PLGameplay::SimpleBank::MoneyValueChanged.Remove(this, &BalancePop::HandleMoneyChanged); }

void BalancePop::HandleMoneyChanged(int64_t money) {
  // The first amount heard without a known earlier balance is only remembered, so it does not pop.
  const bool rose = m_knowsMoney && money > m_lastMoney;
  m_lastMoney = money;
  m_knowsMoney = true;
  if (!rose) return;
  // A swell still growing is left to run. One past its middle is mirrored: with a duration of 0.3,
  // 0.24 becomes 0.06, where the sine has the same value.
  if (m_elapsed < 0.0f) {
    m_elapsed = 0.0f;
  } else if (m_elapsed > 0.5f * m_duration) {
    m_elapsed = m_duration - m_elapsed;  // the same size on the way up
  }
}

float BalancePop::scale() const {
  if (m_elapsed < 0.0f) return 1.0f;
  const float phase = std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
  // Halfway the sine is 1, so a peak of 1.15 gives exactly 1.15; both ends give 1.
  return 1.0f + (m_peakScale - 1.0f) * std::sin(phase * 3.14159265f);
}

void BalancePop::Update() {
  if (m_elapsed < 0.0f) return;
  m_elapsed += engine::Time::deltaTime();
  // Reset before Apply, so the last write is exactly 1.
  if (m_elapsed >= m_duration) m_elapsed = -1.0f;
  Apply();
}

void BalancePop::OnDisable() {
  // Update no longer runs while disabled, so a swell cut short is put back to rest size here.
  m_elapsed = -1.0f;
  Apply();
}

void BalancePop::Apply() {
  if (engine::SceneObject* target = m_target.get()) {
    const float s = scale();
    target->transform()->SetLocalScale({s, s, 1.0f});
  }
}
