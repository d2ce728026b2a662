// The authored sound list: every entry names a generated clip that loads, is
// short enough for its use, is audible without clipping, and the music loops
// without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "src/framework/audio/AudioSoundList.hpp"
#include "tests/content/audio/GameAudioContent.hpp"

namespace {

using game_audio_content::GameAudioContentTest;
using game_audio_content::Peak;
using PLAudio::AudioClipReference;
using PLAudio::AudioSoundList;

enum class Use { Effect, MainMusic, MenuMusic };

struct Entry {
  std::string name;
  const AudioClipReference* ref;
  Use use;
};

// Every reference of the list, array entries numbered.
std::vector<Entry> Entries(const AudioSoundList& list) {
  std::vector<Entry> entries = {
      {"Example", &list.Example, Use::Effect},
      {"DeflateHead", &list.DeflateHead, Use::Effect},
      {"Needle", &list.Needle, Use::Effect},
      {"ZapMachine", &list.ZapMachine, Use::Effect},
      {"Pop", &list.Pop, Use::Effect},
      {"Coin", &list.Coin, Use::Effect},
      {"ButtonPositive", &list.ButtonPositive, Use::Effect},
      {"ButtonNegative", &list.ButtonNegative, Use::Effect},
      {"AutoButton", &list.AutoButton, Use::Effect},
      {"Talk", &list.Talk, Use::Effect},
      {"NewRecord", &list.NewRecord, Use::Effect},
      {"MusicMain", &list.MusicMain, Use::MainMusic},
      {"MusicMenu", &list.MusicMenu, Use::MenuMusic},
  };
  for (std::size_t i = 0; i < list.Hulk.size(); ++i)
    entries.push_back({"Hulk[" + std::to_string(i) + "]", &list.Hulk[i], Use::Effect});
  for (std::size_t i = 0; i < list.Zap.size(); ++i)
    entries.push_back({"Zap[" + std::to_string(i) + "]", &list.Zap[i], Use::Effect});
  return entries;
}

class SoundListContentTest : public GameAudioContentTest {
 protected:
  std::shared_ptr<AudioSoundList> list = engine::Resources::LoadAsset<AudioSoundList>("Audio/SoundList");
};

TEST_F(SoundListContentTest, EveryEntryHasAShortAudibleClip) {
  ASSERT_NE(list, nullptr);
  for (const Entry& e : Entries(*list)) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.ref->HasClip());
    const engine::AudioClip& clip = *e.ref->audioClip;
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_GT(e.ref->volume, 0.0f);
    EXPECT_LE(e.ref->volume, 1.0f);
    // Loud enough to hear at its volume, and never clipped by the decoder.
    EXPECT_GT(Peak(clip.samples()) * e.ref->volume, 0.1f);
    EXPECT_LT(Peak(clip.samples()), 1.0f);
    switch (e.use) {
      case Use::Effect:
        EXPECT_GT(clip.length(), 0.02f);
        EXPECT_LT(clip.length(), 1.5f);
        break;
      case Use::MainMusic:
        EXPECT_GE(clip.length(), 8.0f);
        EXPECT_LE(clip.length(), 16.0f);
        break;
      case Use::MenuMusic:
        EXPECT_GE(clip.length(), 2.0f);
        EXPECT_LT(clip.length(), 8.0f);
        break;
    }
  }
}

TEST_F(SoundListContentTest, TreatmentSoundsHaveThreeDifferentHulksAndTheirOwnClips) {
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Hulk.size(), 3u);
  std::set<const engine::AudioClip*> hulks;
  for (const AudioClipReference& ref : list->Hulk) hulks.insert(ref.audioClip.get());
  EXPECT_EQ(hulks.size(), 3u);
  // Each sound a player tells apart has a clip of its own.
  const std::set<const engine::AudioClip*> distinct = {
      list->DeflateHead.audioClip.get(),    list->Needle.audioClip.get(),
      list->ZapMachine.audioClip.get(),     list->Pop.audioClip.get(),
      list->Coin.audioClip.get(),           list->ButtonPositive.audioClip.get(),
      list->ButtonNegative.audioClip.get(), list->AutoButton.audioClip.get(),
      list->Talk.audioClip.get(),           list->NewRecord.audioClip.get(),
      list->MusicMain.audioClip.get(),      list->MusicMenu.audioClip.get()};
  EXPECT_EQ(distinct.size(), 12u);
  for (const engine::AudioClip* hulk : hulks) EXPECT_EQ(distinct.count(hulk), 0u);
}

TEST_F(SoundListContentTest, MusicWrapsFromItsLastSampleToItsFirstWithoutAClick) {
  ASSERT_NE(list, nullptr);
  for (const AudioClipReference* music : {&list->MusicMain, &list->MusicMenu}) {
    ASSERT_TRUE(music->HasClip());
    const auto samples = music->audioClip->samples();
    SCOPED_TRACE(music->audioClip->name());
    ASSERT_GT(samples.size(), 2u);
    // A jump at the loop point well above a normal step between neighbours is heard as a click.
    EXPECT_LT(std::abs(samples.back() - samples.front()), 0.05f);
  }
}

}  // namespace
