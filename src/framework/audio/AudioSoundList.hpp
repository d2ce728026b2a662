#pragma once
// The game's named clips, authored as one asset:
//   {"type": "PLAudio.AudioSoundList", "fields": {
//     "Coin": {"audioClip": "Sounds/Coin", "volume": 0.8},
//     "Hulk": [{"audioClip": "Sounds/Hulk1"}, {"audioClip": "Sounds/Hulk2"}], ...}}
// An entry without a clip plays nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.hpp"
#include "src/framework/audio/AudioClipReference.hpp"

namespace PLAudio {

class AudioSoundList : public engine::Asset {
  ENGINE_OBJECT(AudioSoundList, engine::Asset)
 public:
  // The treatment sounds that animation events ask for.
  enum class RuziRazazoroSound : int32_t {
    DeflateHead = 0,
    Needle = 1,
    Hulk = 2,
    Zap = 3,
  };

  void Reflect(engine::ReflectVisitor& v) override;

  // "Project sounds"
  AudioClipReference Example;
  AudioClipReference DeflateHead;
  AudioClipReference Needle;
  std::vector<AudioClipReference> Hulk;
  std::vector<AudioClipReference> Zap;
  AudioClipReference ZapMachine;
  AudioClipReference Pop;
  AudioClipReference Coin;
  // "Core"
  AudioClipReference ButtonPositive;
  AudioClipReference ButtonNegative;
  AudioClipReference AutoButton;
  // "Gameplay"
  AudioClipReference Talk;
  AudioClipReference NewRecord;
  // "Music"
  AudioClipReference MusicMain;
  AudioClipReference MusicMenu;
};

}  // namespace PLAudio
