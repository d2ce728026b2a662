#pragma once
// A clip as the sound list names it: the clip (may be missing) and a volume that
// multiplies its playback volume.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Asset.hpp"

namespace PLAudio {

struct AudioClipReference {
  engine::AssetRef<engine::AudioClip> audioClip;
  float volume = 1.0f;

  void Reflect(engine::ReflectVisitor& v) {
    v.Field("audioClip", audioClip);
    v.Field("volume", volume);
  }
  bool HasClip() const { return static_cast<bool>(audioClip); }
};

}  // namespace PLAudio
