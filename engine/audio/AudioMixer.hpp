#pragma once
// An audio mixer asset: an ordered list of groups (buses) forming a tree under
// the first one, and named snapshots of group volumes.
//
// JSON (through reflection), volumes in decibels (0 = unchanged, -80 or less =
// silent, at most +20):
//   {"type": "Engine.AudioMixer", "fields": {
//     "m_groups": [{"name": "Master"},
//                  {"name": "Music", "parent": "Master"},
//                  {"name": "SFX", "parent": "Master"}],
//     "m_snapshots": [{"name": "All"},
//                     {"name": "MusicOnly", "volumes": [{"group": "SFX", "volumeDb": -80}]}]}}
// The first group is the root and has no parent; every other group names a
// parent listed before it, so the list order is also a valid walk of the tree.
// A snapshot gives 0 dB to every group it does not list. The mixer starts in
// its first snapshot (all groups at 0 dB when it has none).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioMixerSnapshot.hpp"
#include "engine/core/Asset.hpp"

namespace engine {

struct AudioMixerState;

struct AudioMixerGroupInfo {
  std::string name;
  std::string parent;  // empty only for the first group
  void Reflect(ReflectVisitor& v) {
    v.Field("name", name);
    v.Field("parent", parent);
  }
};

struct AudioMixerGroupVolume {
  std::string group;
  float volumeDb = 0;
  void Reflect(ReflectVisitor& v) {
    v.Field("group", group);
    v.Field("volumeDb", volumeDb);
  }
};

struct AudioMixerSnapshotInfo {
  std::string name;
  std::vector<AudioMixerGroupVolume> volumes;
  void Reflect(ReflectVisitor& v) {
    v.Field("name", name);
    v.Field("volumes", volumes);
  }
};

class AudioMixer : public Asset {
  ENGINE_OBJECT(AudioMixer, Asset)
 public:
  AudioMixer() = default;
  ~AudioMixer() override;

  // A mixer made in code; null with `error` set when the description is invalid.
  static std::shared_ptr<AudioMixer> Create(std::vector<AudioMixerGroupInfo> groups,
                                            std::vector<AudioMixerSnapshotInfo> snapshots, std::string* error);

  void Reflect(ReflectVisitor& v) override;
  bool OnLoaded(std::string* error) override;

  // Groups whose path from the root (such as "Master/SFX/Zap") starts with
  // `subPath` at a name boundary, in the mixer's order; "" gives every group.
  std::vector<AudioMixerGroup> FindMatchingGroups(std::string_view subPath) const;
  const AudioMixerGroup* FindGroup(std::string_view name) const;
  std::size_t groupCount() const { return groups_.size(); }
  const AudioMixerGroup& group(std::size_t index) const { return groups_[index]; }
  std::string GroupPath(std::size_t index) const;

  // Null when the mixer has no snapshot of that name.
  const AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
  std::size_t snapshotCount() const { return snapshots_.size(); }
  const AudioMixerSnapshot& snapshot(std::size_t index) const { return snapshots_[index]; }

 private:
  bool Build(std::string* error);

  std::vector<AudioMixerGroupInfo> m_groups;
  std::vector<AudioMixerSnapshotInfo> m_snapshots;

  std::shared_ptr<AudioMixerState> state_;
  std::vector<AudioMixerGroup> groups_;
  std::vector<AudioMixerSnapshot> snapshots_;
};

}  // namespace engine
