#pragma once
// How content names a group or a snapshot of a mixer asset, for fields of
// components (a source's output, a behaviour's snapshot list):
//   "m_output": {"mixer": "Audio/GameMixer", "group": "Music"}
//   "m_allSnapshot": {"mixer": "Audio/GameMixer", "snapshot": "All"}
// The record holds the mixer asset, so what it names stays loaded.
#include <string>

#include "engine/audio/AudioMixer.hpp"

namespace engine {

struct AudioMixerGroupRef {
  AssetRef<AudioMixer> mixer;
  std::string group;

  void Reflect(ReflectVisitor& v) {
    v.Field("mixer", mixer);
    v.Field("group", group);
  }
  // Null when no mixer is set or it has no such group.
  const AudioMixerGroup* get() const { return mixer ? mixer->FindGroup(group) : nullptr; }
};

struct AudioMixerSnapshotRef {
  AssetRef<AudioMixer> mixer;
  std::string snapshot;

  void Reflect(ReflectVisitor& v) {
    v.Field("mixer", mixer);
    v.Field("snapshot", snapshot);
  }
  const AudioMixerSnapshot* get() const { return mixer ? mixer->FindSnapshot(snapshot) : nullptr; }
};

}  // namespace engine
