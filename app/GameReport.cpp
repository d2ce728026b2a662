/*
 * Subscribes to the game's money, level-up, upgrade, away-pay and new-world broadcasts and turns
 * them into totals, event times, a pacing record and timeline rows. The caller runs AfterFrame
 * after a game frame; its first call takes the opening balance and starts the accounting.
 * AfterFrame also moves now_, the clock the event handlers stamp their times with, so an event
 * during a frame carries the time of the previous call. Print and Pacing read the collected state
 * without changing it.
 */
#include "app/GameReport.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Queue.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/away/OfflineEarnings.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"

namespace app {

int32_t GameReport::PatientsCured() const {
  // Every deposit is a cured patient's payment or a level-up reward.
  return deposits_ - rewardDeposits_;
}

namespace {
std::string Seconds(double s) { return s < 0 ? std::string("never") : fmt::format("{:.1f} s", s); }
}  // namespace

GameReport::GameReport() {
  moneyToken_ = PLGameplay::SimpleBank::MoneyValueChanged.Add([this](int64_t balance) { OnMoney(balance); });
  levelUpToken_ = PLGameplay::ExperienceManager::LevelUp.Add([this](int32_t l, int32_t r) { OnLevelUp(l, r); });
  upgradedToken_ = UpgradeManager::Upgraded.Add(
      [this](UpgradeManager::UpgradeType t, int32_t level) { OnUpgraded(static_cast<int32_t>(t), level); });
  awayToken_ = OfflineEarnings::Paid.Add([this](int64_t amount, double seconds) {
    awayPaid_ += amount;
    awayPaidSeconds_ = seconds;
  });
  unlockToken_ = UpgradeManager::NewWorldUnlocked.Add([this](UpgradeManager::UpgradeType, int32_t) {
    if (bigHospital_ < 0) bigHospital_ = now_;
  });
}

GameReport::~GameReport() {
  // The events are static and can outlive this object, and their callbacks capture this; one left
  // behind would run on a destroyed report.
  PLGameplay::SimpleBank::MoneyValueChanged.Remove(moneyToken_);
  PLGameplay::ExperienceManager::LevelUp.Remove(levelUpToken_);
  UpgradeManager::Upgraded.Remove(upgradedToken_);
  UpgradeManager::NewWorldUnlocked.Remove(unlockToken_);
  OfflineEarnings::Paid.Remove(awayToken_);
  if (timeline_) std::fclose(timeline_);
}

bool GameReport::GameFound() const { return UpgradeManager::RegisteredInstance() != nullptr; }

void GameReport::OnMoney(int64_t balance) {
  // Until the first frame has run, balance changes are the stored balance and the
  // one-time starting money, not income.
  if (!started_) return;
  // The broadcast carries the new balance, so the amount is the difference from the last one seen:
  // 100 to 70 is a purchase of 30, 70 to 95 a deposit of 25. An unchanged balance counts as
  // neither.
  int64_t delta = balance - lastBalance_;
  lastBalance_ = balance;
  if (delta < 0) {
    purchases_ += -delta;
    lastPurchaseCost_ = -delta;
    if (firstPurchase_ < 0) firstPurchase_ = now_;
  } else if (delta > 0) {
    increases_ += delta;
    ++deposits_;
    // The level-up broadcast reaches this report before the upgrade manager pays
    // its reward, so the deposit that follows it is that reward.
    if (expectedReward_ > 0 && delta == expectedReward_) {
      expectedReward_ = 0;
    } else {
      // With an expected reward of 50, a deposit of 20 counts as a payment and leaves the 50
      // pending for a later deposit.
      record_.payments += delta;
      record_.phasePayments[PhaseOf(now_)] += delta;
    }
  }
}

void GameReport::OnLevelUp(int32_t /*level*/, int32_t reward) {
  ++levelUps_;
  levelUpTimes_.push_back(now_);
  rewards_ += reward;
  // A zero reward leaves the balance unchanged and so adds no deposit; counting it here would make
  // PatientsCured one too low.
  if (reward > 0) ++rewardDeposits_;
  record_.levelUps.push_back(now_);
  record_.rewards += reward;
  expectedReward_ = reward;
}

// Relies on the money having been taken before this broadcast: the purchase gets the cost that
// OnMoney stored. Clearing it afterwards makes an upgrade without a charge of its own record 0.
void GameReport::OnUpgraded(int32_t type, int32_t /*level*/) {
  if (type == static_cast<int32_t>(UpgradeManager::UpgradeType::HOSPITAL_SIZE)) roomOpened_.push_back(now_);
  record_.purchases.push_back({now_, type, lastPurchaseCost_});
  lastPurchaseCost_ = 0;
  UpgradeManager* u = UpgradeManager::RegisteredInstance();
  // capped has three slots, so the range check keeps other upgrade types out. The first time at
  // the cap is kept.
  if (u && type >= 0 && type < 3 && record_.capped[type] < 0 &&
      u->IsAtLevelCap(static_cast<UpgradeManager::UpgradeType>(type)))
    record_.capped[type] = now_;
}

bool GameReport::OpenTimeline(const std::string& path, double interval, std::string& error) {
  timeline_ = std::fopen(path.c_str(), "w");
  if (!timeline_) {
    error = fmt::format("cannot write the timeline {}: {}", path, std::strerror(errno));
    return false;
  }
  // The file's interval wins over the one given to KeepTimeline, whichever is called first,
  // because both outputs share one row clock.
  timelineInterval_ = interval;
  std::string header;
  for (const auto& c : TimelineColumns()) header += fmt::format("{}{}", header.empty() ? "" : ",", c.name);
  fmt::print(timeline_, "{}\n", header);
  return true;
}

void GameReport::KeepTimeline(double interval) {
  keepRows_ = true;
  if (!timeline_) timelineInterval_ = interval;
  kept_.columns.clear();
  for (const auto& c : TimelineColumns()) kept_.columns.emplace_back(c.name);
}

// Builds one row for both outputs from the live game objects and the report's totals. A manager
// that is not registered gives zeros, so the row keeps its length and stays aligned with the
// header.
void GameReport::WriteRow(double time) {
  UpgradeManager* u = UpgradeManager::RegisteredInstance();
  XPManager* xp = XPManager::RegisteredInstance();
  PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::RegisteredInstance();
  HospitalManager* hospital = HospitalManager::RegisteredInstance();
  Queue* queue = hospital ? hospital->queue() : nullptr;
  using T = UpgradeManager::UpgradeType;
  int busy = 0;
  if (hospital)
    for (Doctor* d : hospital->GetDoctors()) busy += d && d->busy() ? 1 : 0;
  engine::SceneObject* button = xp ? xp->Button() : nullptr;
  auto level = [&](T t) { return u ? static_cast<double>(u->GetLevel(t)) : 0.0; };
  auto cost = [&](T t) { return u ? static_cast<double>(u->GetCost(t)) : 0.0; };
  // Same order as TimelineColumns().
  row_ = {std::round(time * 100) / 100,
          static_cast<double>(bank ? bank->Money() : 0),
          level(T::HOSPITAL_SIZE), level(T::PRICE), level(T::SPEED),
          static_cast<double>(xp ? xp->Level() : 0),
          static_cast<double>(PatientsCured()),
          u ? std::round(u->TapMult() * 1000.0) / 1000.0 : 0.0,
          cost(T::HOSPITAL_SIZE), cost(T::PRICE), cost(T::SPEED),
          static_cast<double>(xp ? xp->CurrentXP() : 0),
          static_cast<double>(xp ? xp->CurrentXPTarget() : 0),
          button && button->activeSelf() ? 1.0 : 0.0,
          static_cast<double>(record_.payments),
          static_cast<double>(record_.rewards),
          static_cast<double>(queue ? queue->patients().size() : 0),
          static_cast<double>(busy)};
  if (timeline_) {
    std::string line;
    for (double v : row_) line += fmt::format("{}{}", line.empty() ? "" : ",", v);
    fmt::print(timeline_, "{}\n", line);
  }
  if (keepRows_) kept_.rows.push_back(row_);
}

void GameReport::WatchFrame() {
  UpgradeManager* u = UpgradeManager::RegisteredInstance();
  XPManager* xp = XPManager::RegisteredInstance();
  if (u) {
    record_.tapMultSum += u->TapMult();
    ++record_.frames;
  }
  engine::SceneObject* button = xp ? xp->Button() : nullptr;
  if (button && button->activeSelf()) {
    // Keeps the time the button was first seen while it stays visible. Hiding it clears the time,
    // so a value left at the end means a level-up is still waiting.
    if (record_.levelUpPendingSince < 0) record_.levelUpPendingSince = now_;
  } else {
    record_.levelUpPendingSince = -1;
  }
}

void GameReport::AfterFrame(double gameSeconds) {
  now_ = gameSeconds;
  if (!started_) {
    started_ = true;
    // Read after the first frame, so the opening balance contains the changes that OnMoney
    // skipped. Both balances start equal, and later deltas build on that.
    PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::RegisteredInstance();
    startBalance_ = lastBalance_ = bank ? bank->Money() : 0;
  }
  WatchFrame();
  // Samples are at least 10 s apart and leave rewards out, so level-up money does not raise the
  // income figures.
  if (samples_.empty() || gameSeconds - samples_.back().time >= 10.0)
    samples_.push_back({gameSeconds, increases_ - rewards_});
  // The due time advances by the interval, not from the current time, so rows do not drift: with
  // 10 s, a row written at 10.02 is followed by one due at 20. The 1e-9 absorbs rounding in summed
  // frame times.
  if ((timeline_ || keepRows_) && gameSeconds + 1e-9 >= nextRow_) {
    WriteRow(gameSeconds);
    nextRow_ += timelineInterval_;
  }
}

PacingFigures GameReport::Pacing(double gameSeconds) const {
  PacingRecord r = record_;
  r.duration = gameSeconds;
  r.startMoney = startBalance_;
  r.bigHospital = bigHospital_;
  return ComputePacing(r);
}

// Takes the first sample at or after `from` and the last at or before `to`, and divides by their
// real distance. If those lie at 0 and 50.05 s, earnings of 1001 give 1001 * 60 / 50.05 = 1200 per
// minute. Without two distinct samples in the range the result is 0.
double GameReport::IncomePerMinute(double from, double to) const {
  const Sample* a = nullptr;
  const Sample* b = nullptr;
  for (const auto& s : samples_) {
    if (!a && s.time >= from) a = &s;
    if (s.time <= to) b = &s;
  }
  if (!a || !b || b->time <= a->time) return 0;
  return static_cast<double>(b->earned - a->earned) * 60.0 / (b->time - a->time);
}

void GameReport::Print(double gameSeconds) const {
  UpgradeManager* u = UpgradeManager::RegisteredInstance();
  XPManager* xp = XPManager::RegisteredInstance();
  PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::RegisteredInstance();
  using T = UpgradeManager::UpgradeType;
  // Paid in the first frame, so already part of the start balance below.
  if (awayPaidSeconds_ >= 0) fmt::print("paid for away     {} ({:.0f} s away)\n", awayPaid_, awayPaidSeconds_);
  fmt::print("first purchase    {}\n", Seconds(firstPurchase_));
  for (std::size_t i = 0; i < roomOpened_.size() && i < 12; ++i)
    fmt::print("hospital size {:<3} {}\n", i + 2, Seconds(roomOpened_[i]));
  fmt::print("big hospital      {}\n", Seconds(bigHospital_));
  fmt::print("money             {}\n", bank ? bank->Money() : 0);
  if (u)
    fmt::print("upgrade levels    size {}, price {}, speed {}\n", u->GetLevel(T::HOSPITAL_SIZE),
               u->GetLevel(T::PRICE), u->GetLevel(T::SPEED));
  fmt::print("experience level  {}{}\n", xp ? xp->Level() : 0,
             levelUpTimes_.empty() ? "" : fmt::format(" ({} level-ups)", levelUps_));
  fmt::print("patients cured    {}\n", PatientsCured());
  std::string incomes;
  // Shows one minute out of five: those ending at 60, 360 and 660 s are labelled 1, 6 and 11 min.
  // The list stops once it passes 160 characters.
  for (double t = 60; t <= gameSeconds + 1e-6; t += 300) {
    incomes += fmt::format("{}{:.0f} min: {:.0f}", incomes.empty() ? "" : ", ", t / 60, IncomePerMinute(t - 60, t));
    if (incomes.size() > 160) break;
  }
  if (!incomes.empty()) fmt::print("income per minute {}\n", incomes);
  // The terms add up to the last balance seen: payments and rewards are two parts of increases_,
  // so the split cancels out in the sum.
  fmt::print("money flow        start {} + payments {} + rewards {} - purchases {}\n", startBalance_,
             increases_ - rewards_, rewards_, purchases_);
}

}  // namespace app
