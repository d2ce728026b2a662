/*
 * Checks the described groups and snapshots and turns them into a shared AudioMixerState, plus one
 * handle for each group and snapshot. Create and OnLoaded both lead to Build, which fills a new
 * state aside and installs it only after every check has passed. Handles hold the state rather
 * than the mixer, so the mixer has to keep the state's owner pointer right: set when a state is
 * installed, cleared when it is replaced or the mixer is destroyed.
 */
#include "engine/audio/AudioMixer.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioMixerState.hpp"

namespace engine {

ENGINE_REGISTER(AudioMixer, "Engine.AudioMixer")

namespace {

constexpr float kMaxDb = 20.0f;

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

int32_t IndexOf(const std::vector<std::string>& names, std::string_view name, std::size_t limit) {
  for (std::size_t i = 0; i < limit && i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

AudioMixer::~AudioMixer() {
  // Handles may keep the state alive after this, and a cleared owner makes their audioMixer()
  // return null instead of a dangling pointer. state_ is null here if Build never succeeded.
  if (state_) state_->owner = nullptr;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::vector<AudioMixerGroupInfo> groups,
                                               std::vector<AudioMixerSnapshotInfo> snapshots, std::string* error) {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->m_groups = std::move(groups);
  mixer->m_snapshots = std::move(snapshots);
  if (!mixer->OnLoaded(error)) return nullptr;
  return mixer;
}

void AudioMixer::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_groups", m_groups);
  v.Field("m_snapshots", m_snapshots);
}

bool AudioMixer::OnLoaded(std::string* error) { return Build(error); }

bool AudioMixer::Build(std::string* error) {
  auto state = std::make_shared<AudioMixerState>();
  if (m_groups.empty()) return Fail(error, "m_groups: a mixer needs at least one group");
  for (std::size_t i = 0; i < m_groups.size(); ++i) {
    const AudioMixerGroupInfo& g = m_groups[i];
    if (g.name.empty()) return Fail(error, fmt::format("m_groups[{}]: the group has no name", i));
    if (IndexOf(state->groupNames, g.name, i) >= 0)
      return Fail(error, fmt::format("m_groups[{}]: a second group named \"{}\"", i, g.name));
    int32_t parent = -1;
    if (i == 0) {
      if (!g.parent.empty())
        return Fail(error, fmt::format("m_groups[0] \"{}\": the first group is the root and has no parent", g.name));
    } else {
      // The group's own name is not in groupNames yet, so it cannot be its own parent, and an
      // empty parent finds nothing because stored names are never empty. A parent's index is
      // therefore below its child's, which is what ends the walks up to the root.
      parent = IndexOf(state->groupNames, g.parent, i);
      if (parent < 0)
        return Fail(error, fmt::format("m_groups[{}] \"{}\": parent \"{}\" is not a group listed before it", i,
                                       g.name, g.parent));
    }
    state->groupNames.push_back(g.name);
    state->groupParents.push_back(parent);
  }
  for (std::size_t s = 0; s < m_snapshots.size(); ++s) {
    const AudioMixerSnapshotInfo& info = m_snapshots[s];
    if (info.name.empty()) return Fail(error, fmt::format("m_snapshots[{}]: the snapshot has no name", s));
    if (IndexOf(state->snapshotNames, info.name, s) >= 0)
      return Fail(error, fmt::format("m_snapshots[{}]: a second snapshot named \"{}\"", s, info.name));
    std::vector<float> volumes(m_groups.size(), 0.0f);
    for (const AudioMixerGroupVolume& v : info.volumes) {
      const int32_t g = IndexOf(state->groupNames, v.group, state->groupNames.size());
      if (g < 0)
        return Fail(error, fmt::format("m_snapshots[{}] \"{}\": no group named \"{}\"", s, info.name, v.group));
      // NaN needs its own test because it compares false with kMaxDb. There is no lower limit,
      // since DecibelsToGain turns very low values into silence.
      if (std::isnan(v.volumeDb) || v.volumeDb > kMaxDb)
        return Fail(error, fmt::format("m_snapshots[{}] \"{}\": volume of \"{}\" must be a number of decibels up to "
                                       "+{}",
                                       s, info.name, v.group, kMaxDb));
      // If a snapshot lists a group twice, the later volume wins.
      volumes[static_cast<std::size_t>(g)] = v.volumeDb;
    }
    state->snapshotNames.push_back(info.name);
    state->snapshotDb.push_back(std::move(volumes));
  }
  // transitionLength is still 0, so GroupDb reads toDb from the start; fromDb needs its full size
  // because TransitionTo loops over it.
  state->fromDb.assign(m_groups.size(), 0.0f);
  state->toDb = state->snapshotDb.empty() ? std::vector<float>(m_groups.size(), 0.0f) : state->snapshotDb[0];
  state->currentSnapshot = state->snapshotDb.empty() ? -1 : 0;
  state->owner = this;

  // Handles from an earlier Build keep the old state and its volumes but no longer lead to this
  // mixer.
  if (state_) state_->owner = nullptr;
  state_ = std::move(state);
  // The handles copy state_, so they are made after the move above, which leaves the local `state`
  // empty.
  groups_.clear();
  for (std::size_t i = 0; i < m_groups.size(); ++i) groups_.emplace_back(state_, static_cast<int32_t>(i));
  snapshots_.clear();
  for (std::size_t i = 0; i < m_snapshots.size(); ++i) snapshots_.emplace_back(state_, static_cast<int32_t>(i));
  return true;
}

std::string AudioMixer::GroupPath(std::size_t index) const {
  if (!state_ || index >= groups_.size()) return {};
  std::string path = state_->groupNames[index];
  // With names Master, SFX, Zap and parents -1, 0, 1, index 2 grows from "Zap" to "SFX/Zap" to
  // "Master/SFX/Zap", then stops at the root's -1.
  for (int32_t p = state_->groupParents[index]; p >= 0; p = state_->groupParents[static_cast<std::size_t>(p)])
    path = state_->groupNames[static_cast<std::size_t>(p)] + "/" + path;
  return path;
}

std::vector<AudioMixerGroup> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup> out;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const std::string path = GroupPath(i);
    const bool matches = subPath.empty() || path == subPath ||
                         (path.size() > subPath.size() && path.compare(0, subPath.size(), subPath) == 0 &&
                          path[subPath.size()] == '/');
    if (matches) out.push_back(groups_[i]);
  }
  return out;
}

// The pointer refers into groups_, so it is good only until the next successful Build or the
// mixer's end; copy the handle to keep it longer.
const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const AudioMixerGroup& g : groups_)
    if (g.name() == name) return &g;
  return nullptr;
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const AudioMixerSnapshot& s : snapshots_)
    if (s.name() == name) return &s;
  return nullptr;
}

}  // namespace engine
