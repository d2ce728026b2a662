/*
 * Both sums shrink by the same factor each frame, so their quotient is an average weighted toward
 * recent play and decay alone never changes it.
 */
#include "src/game/away/IdleIncomeMeter.hpp"

#include <algorithm>
#include <cmath>

IdleIncomeMeter::IdleIncomeMeter(float windowSeconds) : window_(std::max(1.0f, windowSeconds)) {}

void IdleIncomeMeter::Seed(double patientsPerSpeedSecond, float speed) {
  if (!std::isfinite(patientsPerSpeedSecond) || patientsPerSpeedSecond < 0 || !(speed > 0)) return;
  // At a steady speed the decayed sum settles near window times speed, so a seed starts there.
  speedSeconds_ = window_ * speed;
  patients_ = patientsPerSpeedSecond * speedSeconds_;
}

void IdleIncomeMeter::AddFrame(float dt, float speed) {
  if (!(dt > 0) || !(speed > 0)) return;
  // With a 60 s window, 60 s of frames keep about 37% of the past.
  const double keep = std::exp(-static_cast<double>(dt) / window_);
  patients_ *= keep;
  speedSeconds_ = speedSeconds_ * keep + static_cast<double>(speed) * dt;
}

void IdleIncomeMeter::Rescale(double factor) {
  if (std::isfinite(factor) && factor > 0) patients_ *= factor;
}

double IdleIncomeMeter::PatientsPerSpeedSecond() const {
  return speedSeconds_ > 0 ? patients_ / speedSeconds_ : 0.0;
}
