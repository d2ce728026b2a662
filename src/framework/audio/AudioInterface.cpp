/*
 * Holds the mixer, the snapshots and the sound list that the audio manager asks for through its
 * delegate interface. They come either from content, under the field names in Reflect, or from
 * code through Configure, which replaces all of them.
 */
#include "src/framework/audio/AudioInterface.hpp"

namespace PLAudio::Interface {

ENGINE_REGISTER(AudioInterface, "PLAudio.Interface.AudioInterface")

void AudioInterface::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_audioMixer", m_audioMixer);
  v.Field("m_allSnapshot", m_allSnapshot);
  v.Field("m_noneSnapshot", m_noneSnapshot);
  v.Field("m_musicSnapshot", m_musicSnapshot);
  v.Field("m_sfxSnapshot", m_sfxSnapshot);
  v.Field("m_audioSoundList", m_audioSoundList);
}

void AudioInterface::Configure(std::shared_ptr<engine::AudioMixer> mixer, const std::string& allSnapshot,
                               const std::string& noneSnapshot, const std::string& musicSnapshot,
                               const std::string& sfxSnapshot, std::shared_ptr<AudioSoundList> soundList) {
  // Copied, not moved, because the four snapshot references below need the same mixer.
  m_audioMixer = mixer;
  m_allSnapshot = {mixer, allSnapshot};
  m_noneSnapshot = {mixer, noneSnapshot};
  m_musicSnapshot = {mixer, musicSnapshot};
  m_sfxSnapshot = {mixer, sfxSnapshot};
  m_audioSoundList = std::move(soundList);
}

}  // namespace PLAudio::Interface
