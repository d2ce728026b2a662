#pragma once
// The scene's audio configuration for the audio manager: the game mixer, its four
// snapshots (music and effects, nothing, music only, effects only) and the sound
// list. Content:
//   {"type": "PLAudio.Interface.AudioInterface", "fields": {
//     "m_audioMixer": "Audio/GameMixer",
//     "m_allSnapshot": {"mixer": "Audio/GameMixer", "snapshot": "All"}, ...,
//     "m_audioSoundList": "Audio/SoundList"}}
#include <memory>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioMixerRefs.hpp"
#include "engine/core/Behaviour.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"

namespace PLAudio::Interface {

class AudioInterface : public engine::Behaviour, public AudioManager::IDelegate {
  ENGINE_OBJECT(AudioInterface, engine::Behaviour)
 public:
  void Reflect(engine::ReflectVisitor& v) override;

  engine::AudioMixer* GetAudioMixer() override { return m_audioMixer.get(); }
  const engine::AudioMixerSnapshot* GetAllSnapshot() override { return m_allSnapshot.get(); }
  const engine::AudioMixerSnapshot* GetNoneSnapshot() override { return m_noneSnapshot.get(); }
  const engine::AudioMixerSnapshot* GetMusicSnapshot() override { return m_musicSnapshot.get(); }
  const engine::AudioMixerSnapshot* GetSFXSnapshot() override { return m_sfxSnapshot.get(); }
  AudioSoundList* GetAudioSoundList() override { return m_audioSoundList.get(); }

  // Configuration made in code: the snapshots are named in `mixer`.
  void Configure(std::shared_ptr<engine::AudioMixer> mixer, const std::string& allSnapshot,
                 const std::string& noneSnapshot, const std::string& musicSnapshot, const std::string& sfxSnapshot,
                 std::shared_ptr<AudioSoundList> soundList);

 private:
  engine::AssetRef<engine::AudioMixer> m_audioMixer;
  engine::AudioMixerSnapshotRef m_allSnapshot;
  engine::AudioMixerSnapshotRef m_noneSnapshot;
  engine::AudioMixerSnapshotRef m_musicSnapshot;
  engine::AudioMixerSnapshotRef m_sfxSnapshot;
  engine::AssetRef<AudioSoundList> m_audioSoundList;
};

}  // namespace PLAudio::Interface
