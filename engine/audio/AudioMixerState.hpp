#pragma once
// The live side of a mixer: its group tree and the volume of every group, as
// snapshot transitions move them. Shared by the mixer asset and every group and
// snapshot handle, so routing outlives the asset that described it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

// Volumes at or below this many decibels are silence.
inline constexpr float kSilentDb = -80.0f;
float DecibelsToGain(float db);

struct AudioMixerState {
  AudioMixer* owner = nullptr;  // cleared when the asset goes
  std::vector<std::string> groupNames;
  std::vector<int32_t> groupParents;  // -1 for the root; always an earlier index
  std::vector<std::string> snapshotNames;
  std::vector<std::vector<float>> snapshotDb;  // [snapshot][group]

  // Volumes move from `fromDb` to `toDb` over [start, start + length] (seconds of
  // unscaled world time); a zero length is a switch at once. Changed only by
  // TransitionTo once the state is built (the kept gains below rely on it).
  std::vector<float> fromDb;
  std::vector<float> toDb;
  double transitionStart = 0;
  double transitionLength = 0;
  int32_t currentSnapshot = -1;

  float GroupDb(int32_t group, double now) const;
  // The group's own gain times that of every parent up to the root. Every source
  // routed to a group asks each frame, so the answer is kept per group: for the
  // time it was worked out at, and for as long as no transition runs (then it
  // depends on `toDb` alone, which only TransitionTo changes).
  float GroupGain(int32_t group, double now) const;
  void TransitionTo(int32_t snapshot, float seconds, double now);

 private:
  bool Settled(double now) const { return transitionLength <= 0 || now >= transitionStart + transitionLength; }
  float KeepGroupGain(int32_t group, double now, bool settled) const;
  float WorkOutGroupGain(int32_t group, double now) const;

  struct KeptGain {
    double now = 0;
    float gain = 1;
    bool known = false;
    bool settled = false;
  };
  mutable std::vector<KeptGain> keptGains_;
};

// Unscaled time of the current world, the clock that snapshot transitions run on.
double AudioClockNow();

}  // namespace engine
