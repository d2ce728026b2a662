/*
 * Ties each named clip entry to its key in the authored asset. The strings are the content's field
 * names, so changing one cuts existing assets off from that entry.
 */
#include "src/framework/audio/AudioSoundList.hpp"

namespace PLAudio {

ENGINE_REGISTER(AudioSoundList, "PLAudio.AudioSoundList")

void AudioSoundList::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  // "Project sounds"
  v.Field("Example", Example);
  v.Field("DeflateHead", DeflateHead);
  v.Field("Needle", Needle);
  // Hulk and Zap hold lists of clips, the others one each.
  v.Field("Hulk", Hulk);
  v.Field("Zap", Zap);
  v.Field("ZapMachine", ZapMachine);
  v.Field("Pop", Pop);
  v.Field("Coin", Coin);
  // "Core"
  v.Field("ButtonPositive", ButtonPositive);
  v.Field("ButtonNegative", ButtonNegative);
  v.Field("AutoButton", AutoButton);
  // "Gameplay"
  v.Field("Talk", Talk);
  v.Field("NewRecord", NewRecord);
  // "Music"
  v.Field("MusicMain", MusicMain);
  v.Field("MusicMenu", MusicMenu);
}

}  // namespace PLAudio
