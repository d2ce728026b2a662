/*
 * Carries idle income across absences by way of two stored values, the mark and the rate. Start
 * seeds the meter from the stored rate and settles; after that Update feeds the meter, LateUpdate
 * refreshes mark and rate, pausing and quitting write them once more, and resuming settles again.
 * Awake has to come before Start, because it replaces the meter and would discard the seed.
 */
#include "src/game/away/OfflineEarnings.hpp"

#include <cmath>

#include "engine/content/Instantiate.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/WallClock.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/game/away/AwayPopUp.hpp"
#include "src/game/economy/FloatTruncation.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hospital/HospitalExit.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/SpeedFactor.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "src/kit/bank/SimpleBank.hpp"

ENGINE_REGISTER(OfflineEarnings, "OfflineEarnings")

namespace {

// The comma expression lets a constant's initialiser do the registration; a reset of static state
// then drops the listeners of Paid.
const bool kResetRegistered = (engine::StaticState::OnReset([] { OfflineEarnings::Paid.Clear(); }), true);

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

std::optional<int64_t> StoredMark() {
  // A missing mark must stay distinct from 0: read as a time, 0 would look like an absence since
  // 1970 and be paid up to the cap.
  if (!Store().HasKey(OfflineEarnings::KEY_MARK)) return std::nullopt;
  return PLGameplay::SettingsStoreExtension::GetLong(OfflineEarnings::KEY_MARK, 0);
}

}  // namespace

void OfflineEarnings::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_minAwaySeconds", m_minAwaySeconds);
  v.Field("m_capSeconds", m_capSeconds);
  v.Field("m_rateWindowSeconds", m_rateWindowSeconds);
  v.Field("m_markInterval", m_markInterval);
  v.Field("m_popUp", m_popUp);
}

void OfflineEarnings::MoveMarkBack(double seconds) {
  const int64_t now = engine::platform::WallClockMillis();
  PLGameplay::SettingsStoreExtension::SetLong(KEY_MARK, now - static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

double OfflineEarnings::MoneyPerIdleSecondPerRatio() const {
  UpgradeManager* upgrades = UpgradeManager::Instance();
  if (!upgrades) return 0.0;
  // Truncated exactly as UpgradeManager::HandlePatientCured does, so the rate matches the money
  // cures really pay. A price of 10.9 counts as 10; at an idle speed of 1.5 that makes 15, and a
  // measured ratio of 0.2 then gives 3 per second.
  const int32_t payment = TruncateTowardZero<int32_t>(upgrades->GetBenefit(UpgradeManager::UpgradeType::PRICE, false));
  return static_cast<double>(payment) * upgrades->GetIdleSpeedBenefit();
}

double OfflineEarnings::IdleRate() const { return m_meter.PatientsPerSpeedSecond() * MoneyPerIdleSecondPerRatio(); }

void OfflineEarnings::Awake() {
  m_meter = IdleIncomeMeter(m_rateWindowSeconds);
  HospitalExit::PatientPaid.Add(this, &OfflineEarnings::OnPatientPaid);
}

void OfflineEarnings::OnDestroy() { HospitalExit::PatientPaid.Remove(this, &OfflineEarnings::OnPatientPaid); }

void OfflineEarnings::OnPatientPaid() {
  // The first payment only opens the count. Its patient is left out because the frames before it
  // were not added to the meter either.
  if (m_flowing) m_meter.AddPatient();
  m_flowing = true;
}

void OfflineEarnings::Start() {
  // The stored rate was measured at the stored levels, which are still the levels now.
  const double perRatio = MoneyPerIdleSecondPerRatio();
  const double storedRate = Store().GetFloat(KEY_RATE, 0.0f);
  // The inverse of IdleRate: dividing the money out leaves the ratio the meter works in, and the
  // first check keeps zero out of the divisor.
  if (perRatio > 0 && storedRate > 0) m_meter.Seed(storedRate / perRatio, HospitalSpeedFactor());
  Settle();
}

void OfflineEarnings::Settle() {
  const int64_t now = engine::platform::WallClockMillis();
  AwayRules rules;
  rules.minAwaySeconds = m_minAwaySeconds;
  rules.capSeconds = m_capSeconds;
  // The stored rate has to be read before WriteMark below, which may replace it with a newly
  // measured one.
  m_last = SettleAway(StoredMark(), now, Store().GetFloat(KEY_RATE, 0.0f), rules);
  if (m_last.amount > 0) {
    if (PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::Instance()) bank->AddMoney(m_last.amount);
  }
  // In the same frame as the payment: the end of this frame commits both together.
  WriteMark(m_last.newMarkMillis);
  // The mark has already moved for the other kinds too, so a 40 s absence under a 60 s minimum is
  // dropped, not carried over to the next one.
  if (m_last.kind != AwaySettlement::Kind::Paid) return;
  // Listeners also hear of a payment that rounded to 0; the pop-up is shown only for a real
  // amount.
  if (Paid.HasListeners()) Paid.Invoke(m_last.amount, m_last.paidSeconds);
  if (m_last.amount > 0) ShowPopUp(m_last);
}

void OfflineEarnings::WriteMark(int64_t nowMillis) {
  PLGameplay::SettingsStoreExtension::SetLong(KEY_MARK, nowMillis);
  // Without a measurement the stored rate stays: a short run measures nothing yet.
  if (const double rate = IdleRate(); rate > 0) Store().SetFloat(KEY_RATE, static_cast<float>(rate));
  m_lastMarkMillis = nowMillis;
}

void OfflineEarnings::ShowPopUp(const AwaySettlement& settlement) {
  AwayPopUp* popUpTemplate = m_popUp.get();
  if (!popUpTemplate) return;
  if (AwayPopUp* popUp = PLCore::UI::PopUpBase::ShowPopup<AwayPopUp>(popUpTemplate->sceneObject()))
    popUp->Config(settlement);
}

void OfflineEarnings::Update() {
  if (m_paused) return;
  if (m_flowing) m_meter.AddFrame(engine::Time::deltaTime(), HospitalSpeedFactor());
  m_sinceRoomCheck += engine::Time::deltaTime();
  if (m_sinceRoomCheck >= 1.0f) FollowRooms();
}

void OfflineEarnings::FollowRooms() {
  m_sinceRoomCheck = 0;
  HospitalManager* hospital = HospitalManager::RegisteredInstance();
  if (!hospital) return;
  const std::size_t rooms = hospital->GetDoctors().size();
  // The first count is only recorded, so rooms present at the start do not pass for growth. Going
  // from 4 rooms to 5 scales the measure by 1.25.
  if (m_rooms > 0 && rooms > 0 && rooms != m_rooms)
    m_meter.Rescale(static_cast<double>(rooms) / static_cast<double>(m_rooms));
  m_rooms = rooms;
}

void OfflineEarnings::LateUpdate() {
  // A frame that still runs during a pause must not move the mark, or the time away would be cut
  // short.
  if (m_paused) return;
  const int64_t now = engine::platform::WallClockMillis();
  // A clock set back while playing moves the mark back with it.
  const bool due = now < m_lastMarkMillis || static_cast<double>(now - m_lastMarkMillis) >= m_markInterval * 1000.0;
  if (due || Store().HasPendingChanges()) WriteMark(now);
}

void OfflineEarnings::OnApplicationPause(bool paused) {
  if (paused) {
    // Before the host flushes the store on pause.
    WriteMark(engine::platform::WallClockMillis());
    m_paused = true;
    return;
  }
  m_paused = false;
  Settle();
}

void OfflineEarnings::OnApplicationQuit() { WriteMark(engine::platform::WallClockMillis()); }
