/*
 * Works out group volumes and gains at a given time while a snapshot transition runs or after it
 * has ended. GroupGain answers from a kept value where it can, and otherwise multiplies the gains
 * up the parent chain and keeps the result. TransitionTo drops the kept values, because they hold
 * only for the targets they were worked out from.
 */
#include "engine/audio/AudioMixerState.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

namespace engine {

// +20 dB gives 10 and -20 dB gives 0.1. Without the cut-off, -80 dB would still leave a gain of
// 0.0001.
float DecibelsToGain(float db) { return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

double AudioClockNow() {
  World* world = World::Current();
  return world ? world->clock().unscaledTime : 0.0;
}

float AudioMixerState::GroupDb(int32_t group, double now) const {
  const auto g = static_cast<std::size_t>(group);
  // This also keeps a zero length out of the division below.
  if (transitionLength <= 0 || now >= transitionStart + transitionLength) return toDb[g];
  // Gliding from 0 to -80 dB over 2 seconds, 0.5 seconds in gives t = 0.25 and -20 dB. Times
  // before the start count as the start.
  const double t = std::max(0.0, (now - transitionStart) / transitionLength);
  // Volumes glide linearly in decibels, which sounds even to the ear.
  return static_cast<float>(fromDb[g] + (toDb[g] - fromDb[g]) * t);
}

float AudioMixerState::GroupGain(int32_t group, double now) const {
  const auto g = static_cast<std::size_t>(group);
  const bool settled = Settled(now);
  if (g < keptGains_.size()) {
    const KeptGain& kept = keptGains_[g];
    // The same time, bit for bit (a NaN too), or settled then and now: the same gain.
    if (kept.known && ((kept.settled && settled) || SameBits(kept.now, now)))
      return kept.gain;
  }
  return KeepGroupGain(group, now, settled);
}

float AudioMixerState::KeepGroupGain(int32_t group, double now, bool settled) const {
  if (keptGains_.size() != groupParents.size()) keptGains_.assign(groupParents.size(), {});
  KeptGain& kept = keptGains_[static_cast<std::size_t>(group)];
  kept = {now, WorkOutGroupGain(group, now), true, settled};
  return kept.gain;
}

float AudioMixerState::WorkOutGroupGain(int32_t group, double now) const {
  float gain = 1.0f;
  // A group at -20 dB under a root at -20 dB gets 0.1 × 0.1 = 0.01. The walk stops early at a
  // silent group, as no parent can raise a gain of 0.
  for (int32_t g = group; g >= 0 && gain > 0.0f; g = groupParents[static_cast<std::size_t>(g)])
    gain *= DecibelsToGain(GroupDb(g, now));
  return gain;
}

void AudioMixerState::TransitionTo(int32_t snapshot, float seconds, double now) {
  // Must run before the fields below change, since GroupDb reads them. A glide cut off at -40 dB
  // thus continues from -40 dB without a jump.
  for (std::size_t g = 0; g < fromDb.size(); ++g) fromDb[g] = GroupDb(static_cast<int32_t>(g), now);
  toDb = snapshotDb[static_cast<std::size_t>(snapshot)];
  transitionStart = now;
  transitionLength = seconds > 0 ? seconds : 0;
  currentSnapshot = snapshot;
  // Settled entries would otherwise go on matching and return gains for the previous target.
  keptGains_.clear();
}

}  // namespace engine
