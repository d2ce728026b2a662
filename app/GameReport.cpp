#include "app/GameReport.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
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
  unlockToken_ = UpgradeManager::NewWorldUnlocked.Add([this](UpgradeManager::UpgradeType, int32_t) {
    if (bigHospital_ < 0) bigHospital_ = now_;
  });
}

GameReport::~GameReport() {
  PLGameplay::SimpleBank::MoneyValueChanged.Remove(moneyToken_);
  PLGameplay::ExperienceManager::LevelUp.Remove(levelUpToken_);
  UpgradeManager::Upgraded.Remove(upgradedToken_);
  UpgradeManager::NewWorldUnlocked.Remove(unlockToken_);
  if (timeline_) std::fclose(timeline_);
}

bool GameReport::GameFound() const { return UpgradeManager::RegisteredInstance() != nullptr; }

void GameReport::OnMoney(int64_t balance) {
  // Until the first frame has run, balance changes are the stored balance and the
  // one-time starting money, not income.
  if (!started_) return;
  int64_t delta = balance - lastBalance_;
  lastBalance_ = balance;
  if (delta < 0) {
    purchases_ += -delta;
    if (firstPurchase_ < 0) firstPurchase_ = now_;
  } else if (delta > 0) {
    increases_ += delta;
    ++deposits_;
  }
}

void GameReport::OnLevelUp(int32_t /*level*/, int32_t reward) {
  ++levelUps_;
  levelUpTimes_.push_back(now_);
  rewards_ += reward;
  if (reward > 0) ++rewardDeposits_;
}

void GameReport::OnUpgraded(int32_t type, int32_t /*level*/) {
  if (type == static_cast<int32_t>(UpgradeManager::UpgradeType::HOSPITAL_SIZE)) roomOpened_.push_back(now_);
}

bool GameReport::OpenTimeline(const std::string& path, double interval, std::string& error) {
  timeline_ = std::fopen(path.c_str(), "w");
  if (!timeline_) {
    error = fmt::format("cannot write the timeline {}: {}", path, std::strerror(errno));
    return false;
  }
  timelineInterval_ = interval;
  std::fprintf(timeline_, "seconds,money,hospital_size,price,speed,xp_level,patients_cured,tap_mult\n");
  return true;
}

void GameReport::WriteRow(double time) {
  UpgradeManager* u = UpgradeManager::RegisteredInstance();
  XPManager* xp = XPManager::RegisteredInstance();
  PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::RegisteredInstance();
  using T = UpgradeManager::UpgradeType;
  fmt::print(timeline_, "{:.1f},{},{},{},{},{},{},{:.3f}\n", time, bank ? bank->Money() : 0,
             u ? u->GetLevel(T::HOSPITAL_SIZE) : 0, u ? u->GetLevel(T::PRICE) : 0, u ? u->GetLevel(T::SPEED) : 0,
             xp ? xp->Level() : 0, PatientsCured(), u ? u->TapMult() : 0.0f);
}

void GameReport::AfterFrame(double gameSeconds) {
  now_ = gameSeconds;
  if (!started_) {
    started_ = true;
    PLGameplay::SimpleBank* bank = PLGameplay::SimpleBank::RegisteredInstance();
    startBalance_ = lastBalance_ = bank ? bank->Money() : 0;
  }
  if (samples_.empty() || gameSeconds - samples_.back().time >= 10.0)
    samples_.push_back({gameSeconds, increases_ - rewards_});
  if (timeline_ && gameSeconds + 1e-9 >= nextRow_) {
    WriteRow(gameSeconds);
    nextRow_ += timelineInterval_;
  }
}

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
  for (double t = 60; t <= gameSeconds + 1e-6; t += 300) {
    incomes += fmt::format("{}{:.0f} min: {:.0f}", incomes.empty() ? "" : ", ", t / 60, IncomePerMinute(t - 60, t));
    if (incomes.size() > 160) break;
  }
  if (!incomes.empty()) fmt::print("income per minute {}\n", incomes);
  fmt::print("money flow        start {} + payments {} + rewards {} - purchases {}\n", startBalance_,
             increases_ - rewards_, rewards_, purchases_);
}

}  // namespace app
