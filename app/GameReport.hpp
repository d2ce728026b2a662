#pragma once
// Watches a headless run of the game through its broadcasts and keeps the figures
// the sim prints: time to the first purchase, to each room and to the big hospital;
// money, levels and patients cured; income over time; a money balance check; the
// pacing record; and the timeline (kept in memory for a plot, written as CSV).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/PacingFigures.hpp"
#include "app/Timeline.hpp"
#include "engine/core/Event.hpp"

namespace app {

class GameReport {
 public:
  GameReport();
  ~GameReport();
  GameReport(const GameReport&) = delete;
  GameReport& operator=(const GameReport&) = delete;

  // Opens the CSV timeline (one row every `interval` seconds); false if it cannot.
  bool OpenTimeline(const std::string& path, double interval, std::string& error);
  // Keeps the timeline's rows in memory (for a plot), one every `interval` seconds.
  void KeepTimeline(double interval);
  void AfterFrame(double gameSeconds);
  void Print(double gameSeconds) const;
  bool GameFound() const;
  PacingFigures Pacing(double gameSeconds) const;
  const Timeline& KeptTimeline() const { return kept_; }

 private:
  struct Sample {
    double time;
    int64_t earned;
  };
  void OnMoney(int64_t balance);
  void OnLevelUp(int32_t level, int32_t reward);
  void OnUpgraded(int32_t type, int32_t level);
  void WriteRow(double time);
  void WatchFrame();
  double IncomePerMinute(double from, double to) const;
  int32_t PatientsCured() const;

  engine::EventToken moneyToken_, levelUpToken_, upgradedToken_, unlockToken_, awayToken_;
  int64_t awayPaid_ = 0;
  double awayPaidSeconds_ = -1;
  bool started_ = false;
  int64_t lastBalance_ = 0;
  int64_t startBalance_ = 0;
  int64_t payments_ = 0;
  int64_t rewards_ = 0;
  int64_t purchases_ = 0;
  int64_t increases_ = 0;
  int32_t deposits_ = 0;
  int32_t rewardDeposits_ = 0;
  int32_t levelUps_ = 0;
  double now_ = 0;
  double firstPurchase_ = -1;
  double bigHospital_ = -1;
  std::vector<double> roomOpened_;
  std::vector<double> levelUpTimes_;
  std::vector<Sample> samples_;
  std::FILE* timeline_ = nullptr;
  double timelineInterval_ = 10;
  double nextRow_ = 0;
  bool keepRows_ = false;
  Timeline kept_;
  std::vector<double> row_;
  PacingRecord record_;
  int64_t lastPurchaseCost_ = 0;
  int64_t expectedReward_ = 0;
};

}  // namespace app
