#pragma once
// Measures how fast the hospital cures patients for its speed, so that the income
// of a hospital nobody taps can be told while the player taps. Every part of a
// patient's way (the spawner, walking, the treatment) runs at the speed factor, so
// patients per second divided by the speed factor depends only on the rooms open:
// the meter keeps that ratio as two exponentially weighted sums over the same
// recent window (patients, and speed x seconds), which a purchase of speed or a
// burst of tapping does not disturb.
class IdleIncomeMeter {
 public:
  explicit IdleIncomeMeter(float windowSeconds = 60.0f);

  // Starts from an earlier estimate, weighted like one full window of play at `speed`.
  void Seed(double patientsPerSpeedSecond, float speed);
  // One frame of `dt` seconds at `speed`.
  void AddFrame(float dt, float speed);
  void AddPatient() { patients_ += 1.0; }
  // The hospital's capacity changed by `factor` (rooms opened): the past is scaled
  // to it, so the measure does not lag a window behind the new rooms.
  void Rescale(double factor);
  // 0 before anything was measured.
  double PatientsPerSpeedSecond() const;

 private:
  double window_;
  double patients_ = 0;
  double speedSeconds_ = 0;
};
