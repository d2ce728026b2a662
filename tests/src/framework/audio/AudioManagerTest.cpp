// The audio manager over the game mixer: channels per group, the switches and
// their snapshots, playing on channels and on temporary sources, volumes, the
// completion callback, timed volume changes and pause fades.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "tests/src/framework/audio/AudioRig.hpp"

namespace {

using audio_rig::Entry;
using audio_rig::LastFrameLevel;
using audio_rig::LevelClip;
using audio_rig::Rig;
using audio_rig::RigOptions;
using PLAudio::AudioManager;

// Runs the audio manager on a Rig that supplies a mixer, a sound list and a recorded output, and
// checks both the state of the sources and the level that is finally heard. Tests call the manager
// directly or through Plimso, step the world so that fades, callbacks and mixing advance, and
// compare LastFrameLevel() with a product of clip level and volumes. Channels are numbered like
// the mixer's groups, and playing on a number outside them goes to a temporary source. This
// tolerance absorbs rounding in the level comparisons.
constexpr double kLevelTolerance = 1e-3;

class AudioManagerTest : public audio_rig::RigTest {
 protected:
  Rig rig;
};

TEST_F(AudioManagerTest, FirstStartHasBothSwitchesOnAndOneRoutedChannelPerGroupAcrossSceneLoads) {
  EXPECT_TRUE(rig.audio.MusicEnabled());
  EXPECT_TRUE(rig.audio.SFXEnabled());
  // The mixer's own first snapshot is "None", so "All" shows that the switches were applied.
  EXPECT_TRUE(rig.IsCurrent("All"));
  ASSERT_EQ(rig.audio.ChannelCount(), 20u);
  const struct {
    int32_t channel;
    const char* object;
  } expected[] = {{0, "Master Channel (0)"}, {1, "Music Channel (1)"}, {2, "SFX Channel (2)"},
                  {5, "Def1 Channel (5)"}, {19, "Zap5 Channel (19)"}};
  for (const auto& e : expected) {
    PLAudio::AudioChannel* channel = rig.audio.GetChannel(e.channel);
    ASSERT_NE(channel, nullptr) << e.channel;
    EXPECT_EQ(channel->sceneObject()->name(), e.object);
    // Channels belong to the persistent scene so that loading another scene does not take them
    // away.
    EXPECT_EQ(channel->sceneObject()->scene(), &rig.world->PersistentScene()) << e.object;
    // The channel number doubles as the group's index in the mixer; the number in the object's
    // name follows it too.
    EXPECT_EQ(channel->GetAudioMixerGroup().index(), e.channel);
    ASSERT_NE(rig.Source(e.channel), nullptr);
    EXPECT_EQ(rig.Source(e.channel)->outputAudioMixerGroup(), channel->GetAudioMixerGroup());
    EXPECT_EQ(rig.Source(e.channel)->sceneObject(), channel->sceneObject());
  }
}

// Two runs one after the other over the same settings store.
class AudioRestartTest : public audio_rig::RigTest {};

TEST_F(AudioRestartTest, SwitchesSelectTheirSnapshotAndAreSavedForTheNextRun) {
  const struct {
    bool music;
    bool sfx;
    const char* snapshot;
  } table[] = {{true, true, "All"}, {true, false, "MusicOnly"}, {false, true, "SFXOnly"}, {false, false, "None"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.snapshot);
    // Each row starts from an empty store; otherwise the switches saved by the previous row would
    // be loaded here.
    engine::SettingsStore::Instance().ResetForTests();
    {
      Rig run;
      // Starts from the opposite value, so that the later call with row.sfx is a real change and
      // not a repeat.
      run.audio.SetSFXEnabled(!row.sfx);
      run.audio.SetMusicEnabled(row.music);
      run.audio.SetSFXEnabled(row.sfx);
      EXPECT_TRUE(run.IsCurrent(row.snapshot));
      // The default passed in is the opposite of the expected value, so a key that was never saved
      // fails the check instead of passing by luck.
      EXPECT_EQ(run.save.GetBool("MUSIC_ENABLED", !row.music), row.music);
      EXPECT_EQ(run.save.GetBool("SFX_ENABLED", !row.sfx), row.sfx);
      run.save.SaveToDisk();
    }
    // The switches live in the "Audio" bucket, not under keys of their own.
    EXPECT_TRUE(engine::SettingsStore::Instance().HasKey("Audio"));
    EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("MUSIC_ENABLED"));
    // Built after the first rig is gone but over the same settings store, so its switches can only
    // come from what that run saved.
    Rig restarted;
    EXPECT_EQ(restarted.audio.MusicEnabled(), row.music);
    EXPECT_EQ(restarted.audio.SFXEnabled(), row.sfx);
    EXPECT_TRUE(restarted.IsCurrent(row.snapshot));
  }
}

TEST_F(AudioManagerTest, EffectsOffStillPlaysEffectsButOnlyMusicIsHeard) {
  rig.audio.SetSFXEnabled(false);
  PLCore::Plimso::PlaySFX(&rig.soundList->Pop);
  rig.world.Step();
  // Switching effects off changes the mixer's snapshot and not the playback: the source runs with
  // its clip while the output stays at 0.
  ASSERT_TRUE(rig.Source(AudioManager::CHANNEL_SFX)->isPlaying());
  EXPECT_EQ(rig.Source(AudioManager::CHANNEL_SFX)->clip(), rig.soundList->Pop.audioClip);
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.0, kLevelTolerance);

  PLCore::Plimso::PlayMusic(&rig.soundList->MusicMain);
  rig.world.Step();
  EXPECT_TRUE(rig.Source(AudioManager::CHANNEL_MUSIC)->isPlaying());
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.25, kLevelTolerance);
}

TEST_F(AudioManagerTest, BusyChannelIsTakenOverOnlyWhenForced) {
  constexpr int32_t kChannel = 3;
  rig.audio.Play(&rig.soundList->MusicMain, kChannel);
  // 30 steps are half a second, so a position above 0.4 afterwards shows that the refused Play()
  // did not restart the clip.
  rig.world.Step(30);
  rig.audio.Play(&rig.soundList->Pop, kChannel, 0, /*force=*/false);
  EXPECT_EQ(rig.Source(kChannel)->clip(), rig.soundList->MusicMain.audioClip);
  EXPECT_GT(rig.Source(kChannel)->time(), 0.4f);

  rig.audio.Play(&rig.soundList->Pop, kChannel, 0, /*force=*/true);
  EXPECT_EQ(rig.Source(kChannel)->clip(), rig.soundList->Pop.audioClip);
  rig.world.Step();
  // One step after the takeover the position is near 0: the new clip starts from its beginning and
  // does not inherit the old one's position.
  EXPECT_LT(rig.Source(kChannel)->time(), 0.05f);
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.5, kLevelTolerance);
}

TEST_F(AudioManagerTest, PlayAppliesBaseVolumeTimesEntryVolumeButOneShotsOnlyTheirOwn) {
  const PLAudio::AudioClipReference entry = Entry(LevelClip("Half", 0.5f, 1.0f), 0.8f);
  rig.audio.GetChannel(3)->SetVolume(0.5f);
  // The channel's base volume of 0.5 is left out, so the level is 0.5 * 0.8 * 0.25 = 0.1; with it
  // the result would be 0.05.
  rig.audio.PlayOneShot(&entry, 3, 0.25f, 1.5f);
  EXPECT_FLOAT_EQ(rig.Source(3)->pitch(), 1.5f);
  rig.world.Step();
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.5 * 0.8 * 0.25, kLevelTolerance);

  // The one shot would still be sounding and would add its 0.1 to the level measured for channel
  // 4.
  rig.audio.Stop(3);
  rig.audio.GetChannel(4)->SetVolume(0.5f);
  // Here the base volume counts: the source gets 0.5 * 0.8 = 0.4, and the clip's own 0.5 brings
  // the output to 0.2.
  rig.audio.Play(&entry, 4);
  EXPECT_FLOAT_EQ(rig.Source(4)->volume(), 0.4f);
  rig.world.Step();
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.5 * 0.5 * 0.8, kLevelTolerance);
}

TEST_F(AudioManagerTest, ChannelNumbersOutsideTheListPlayOnceAtTheOriginAtFullVolume) {
  const std::function<void(const PLAudio::AudioClipReference*, int32_t)> plays[] = {
      [this](const PLAudio::AudioClipReference* c, int32_t n) { rig.audio.Play(c, n); },
      [this](const PLAudio::AudioClipReference* c, int32_t n) { rig.audio.PlayOneShot(c, n, 0.5f); },
      [this](const PLAudio::AudioClipReference* c, int32_t) { rig.audio.PlayClipAtPoint(c, {5, 6, 7}); },
  };
  // The one-shot number, the first number past the 20 channels and one far beyond must all behave
  // alike.
  for (int32_t channel : {AudioManager::CHANNEL_ONESHOT, 20, 57}) {
    for (const auto& play : plays) {
      SCOPED_TRACE(channel);
      rig.audio.SetSFXEnabled(false);  // a temporary source is routed into no group
      play(&rig.soundList->Coin, channel);
      engine::SceneObject* temporary = rig.world->FindObject("One shot audio");
      ASSERT_NE(temporary, nullptr);
      auto* source = temporary->GetComponent<engine::AudioSource>();
      EXPECT_FLOAT_EQ(source->volume(), 1.0f);  // not the entry's 0.3
      // This holds for PlayClipAtPoint() too, although it is given the point {5, 6, 7}.
      EXPECT_EQ(temporary->transform()->position(), engine::Vec3{});
      rig.world.Step();
      EXPECT_NEAR(LastFrameLevel(*rig.output), 0.5, kLevelTolerance);
      // The temporary object must be gone once its clip has run out, or the next round's lookup by
      // name could find this one.
      rig.world.StepSeconds(0.55f);
      EXPECT_EQ(rig.world->FindObject("One shot audio"), nullptr);
      rig.audio.SetSFXEnabled(true);
    }
  }
  // None of the nine plays may have ended up on a real channel.
  for (int32_t n = 0; n < 20; ++n) EXPECT_FALSE(rig.Source(n)->isPlaying()) << n;
}

TEST_F(AudioManagerTest, EntriesWithoutAClipPlayNothing) {
  const PLAudio::AudioClipReference empty;
  // A null entry and an entry without a clip are each tried on a real channel, on a number past
  // the list and without a channel, which covers both the channel path and the temporary-source
  // path.
  for (const PLAudio::AudioClipReference* clip : {static_cast<const PLAudio::AudioClipReference*>(nullptr), &empty}) {
    rig.audio.Play(clip, 3);
    rig.audio.PlayOneShot(clip, 3);
    rig.audio.Play(clip, 40);
    rig.audio.PlayOneShot(clip);
    rig.audio.PlayClipAtPoint(clip, {});
  }
  EXPECT_FALSE(rig.Source(3)->isPlaying());
  EXPECT_EQ(rig.world->FindObject("One shot audio"), nullptr);
}

TEST_F(AudioManagerTest, LoopingPlayCallsBackOnceOneClipLengthAfterTheStart) {
  const PLAudio::AudioClipReference loop = Entry(LevelClip("Loop", 0.5f, 0.5f));
  int calls = 0;
  rig.audio.Play(&loop, 3, 0, true, /*looping=*/true, [&calls] { ++calls; });
  // The 0.5 s clip lasts 30 steps of 1/60 s, so the callback is due on the 30th step and not on
  // the 29th.
  rig.world.Step(29);
  EXPECT_EQ(calls, 0);
  rig.world.Step();
  EXPECT_EQ(calls, 1);
  // Another four passes of the loop: the callback belongs to the start of playing and must not
  // repeat with each pass.
  rig.world.StepSeconds(2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(rig.Source(3)->isPlaying());
}

TEST_F(AudioManagerTest, ChannelVolumeChangesAtOnceWithoutATime) {
  for (float time : {0.0f, -1.0f}) {
    rig.audio.SetChannelVolumeInTime(3, 0.2f, time);
    EXPECT_FLOAT_EQ(rig.Source(3)->volume(), 0.2f) << time;
    // Back to 1, so that the round with -1 has a change of its own to show.
    rig.Source(3)->SetVolume(1.0f);
  }
  // A change without a time must not start a routine, so the shared host is never created.
  EXPECT_EQ(rig.world->FindObject("SharedRoutineHost"), nullptr);
}

TEST_F(AudioManagerTest, ChannelVolumeGlidesToItsTargetOverTheTimeOnTheSharedHost) {
  rig.audio.Play(&rig.soundList->MusicMain, 3);
  rig.audio.SetChannelVolumeInTime(3, 0.2f, 2.0f);
  EXPECT_NE(rig.world->FindObject("SharedRoutineHost"), nullptr);
  rig.world.StepSeconds(1.0f);
  // Halfway from 1.0 to 0.2 is 0.6. One step moves the volume by 0.8 / 120, so the tolerance
  // allows for about three steps.
  EXPECT_NEAR(rig.Source(3)->volume(), 0.6f, 0.02f);
  rig.world.StepSeconds(0.5f);
  EXPECT_GT(rig.Source(3)->volume(), 0.25f);
  rig.world.StepSeconds(0.5f);
  // One step beyond the two seconds, so that rounding in the summed step times cannot leave the
  // glide short of its end, where the target must be met exactly.
  rig.world.Step();
  EXPECT_EQ(rig.Source(3)->volume(), 0.2f);
  EXPECT_FLOAT_EQ(rig.audio.GetChannel(3)->GetVolume(), 1.0f);  // the base volume is not touched
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.25 * 0.2, kLevelTolerance);
}

TEST_F(AudioManagerTest, TimedPauseFadesOutAndPausesThenTimedUnpauseResumesAndFadesBack) {
  PLAudio::AudioChannel* channel = rig.audio.GetChannel(1);
  engine::AudioSource* source = rig.Source(1);
  channel->SetVolume(0.8f);
  rig.audio.Play(&rig.soundList->MusicMain, 1, 0, true, /*looping=*/true);
  rig.world.Step();

  rig.audio.PauseChannel(1, 1.0f);
  // The channel counts as paused from the call on, while its source goes on playing until the fade
  // is over.
  EXPECT_TRUE(channel->GetChannelPaused());
  rig.world.StepSeconds(0.5f);
  EXPECT_NEAR(source->volume(), 0.4f, 0.03f);
  EXPECT_TRUE(source->isPlaying());
  rig.world.StepSeconds(0.5f);
  rig.world.Step();
  EXPECT_EQ(source->volume(), 0.0f);
  EXPECT_TRUE(source->isPaused());
  const float heldAt = source->time();
  rig.world.StepSeconds(0.5f);
  // The position must not advance while paused, so that the later unpause goes on from the same
  // place.
  EXPECT_FLOAT_EQ(source->time(), heldAt);
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.0, kLevelTolerance);

  rig.audio.UnpauseChannel(1, 1.0f);
  EXPECT_FALSE(channel->GetChannelPaused());
  // The source has to resume at the start of the fade in, not at its end, or the rising volume
  // would not be heard.
  EXPECT_FALSE(source->isPaused());
  rig.world.StepSeconds(0.5f);
  EXPECT_NEAR(source->volume(), 0.4f, 0.03f);
  rig.world.StepSeconds(0.5f);
  rig.world.Step();
  // The fade out left the source at 0, so the level to return to is the channel's base volume of
  // 0.8 and not the usual 1.
  EXPECT_EQ(source->volume(), 0.8f);
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.25 * 0.8, kLevelTolerance);
}

TEST_F(AudioManagerTest, InstantPauseKeepsTheVolumeAndInstantUnpauseResumes) {
  engine::AudioSource* source = rig.Source(1);
  rig.audio.Play(&rig.soundList->MusicMain, 1);
  rig.world.Step();
  rig.audio.PauseChannel(1);
  EXPECT_TRUE(source->isPaused());
  // An instant pause leaves the volume alone, so the instant unpause has nothing to restore; the
  // silence comes from the pause itself.
  EXPECT_EQ(source->volume(), 1.0f);
  rig.world.Step();
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.0, kLevelTolerance);
  rig.audio.UnpauseChannel(1);
  EXPECT_TRUE(source->isPlaying());
  rig.world.Step();
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.25, kLevelTolerance);
}

// Mixing instant and timed pauses: each call decides the channel's state.
TEST_F(AudioManagerTest, TimedUnpauseAfterAnInstantPauseIsHeardAgain) {
  engine::AudioSource* source = rig.Source(1);
  rig.audio.Play(&rig.soundList->MusicMain, 1);
  rig.world.Step();
  rig.audio.PauseChannel(1);
  // No fade out came before this, so the source is paused at full volume. The timed call must
  // still lift that pause and end at the full level.
  rig.audio.UnpauseChannel(1, 1.0f);
  rig.world.StepSeconds(1.1f);
  EXPECT_FALSE(source->isPaused());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(LastFrameLevel(*rig.output), 0.25, kLevelTolerance);
}

TEST_F(AudioManagerTest, InstantUnpauseDuringAFadeOutIsNotUndoneByTheFade) {
  engine::AudioSource* source = rig.Source(1);
  rig.audio.Play(&rig.soundList->MusicMain, 1);
  rig.world.Step();
  rig.audio.PauseChannel(1, 1.0f);
  rig.world.StepSeconds(0.5f);
  // Arrives halfway through the fade out, with half a second of it left. The fade must not pause
  // the source when that time is up.
  rig.audio.UnpauseChannel(1);
  rig.world.StepSeconds(1.0f);
  EXPECT_FALSE(rig.audio.GetChannel(1)->GetChannelPaused());
  EXPECT_TRUE(source->isPlaying());
  // Accepts a volume kept near the halfway 0.5 as well as one restored to 1, and rules out a fade
  // that ran on to 0.
  EXPECT_GT(source->volume(), 0.4f);
}

TEST_F(AudioManagerTest, ChannelOperationsWithAnUnknownNumberAreLoggedAndIgnored) {
  const struct {
    const char* name;
    std::function<void()> call;
  } operations[] = {
      {"SetLooping", [this] { rig.audio.SetLooping(20, true); }},
      {"GetChannel", [this] { EXPECT_EQ(rig.audio.GetChannel(-1), nullptr); }},
      {"GetChannelAudioSource", [this] { EXPECT_EQ(rig.audio.GetChannelAudioSource(20), nullptr); }},
      {"PauseChannel", [this] { rig.audio.PauseChannel(99, 1.0f); }},
      {"UnpauseChannel", [this] { rig.audio.UnpauseChannel(-3); }},
      {"SetChannelVolumeInTime", [this] { rig.audio.SetChannelVolumeInTime(20, 0.5f, 1.0f); }},
  };
  // Each call must log exactly one error that contains its own name. The numbers cover the first
  // one past the end, one far beyond it and negative ones.
  for (const auto& op : operations) {
    engine::LogCapture log;
    op.call();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << op.name;
    EXPECT_TRUE(log.Contains(op.name)) << log.Dump();
  }
  engine::LogCapture log;
  // Stop() differs from the operations above: it ignores an unknown number without logging
  // anything.
  rig.audio.Stop(20);
  rig.audio.Stop(-1);
  EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
  // Gives a fade started by mistake for one of the rejected channels time to run.
  rig.world.StepSeconds(1.0f);
}

TEST_F(AudioManagerTest, ManagerWithoutADelegateHasNoChannelsAndKeepsItsSwitches) {
  AudioManager bare;
  bare.Initialise(nullptr);
  EXPECT_EQ(bare.ChannelCount(), 0u);
  EXPECT_EQ(bare.GetAudioSoundList(), nullptr);
  bare.SetMusicEnabled(false);
  EXPECT_FALSE(bare.MusicEnabled());
  // With no channels at all, even CHANNEL_SFX lies outside the list, so the clip goes to a
  // temporary source.
  bare.Play(&rig.soundList->Pop, AudioManager::CHANNEL_SFX);
  EXPECT_NE(rig.world->FindObject("One shot audio"), nullptr);
}

// Runs the manager over a mixer of three groups with only the snapshots "All" and "None", to show
// that channel numbers and switches depend on the mixer and not on fixed counts.
class ThreeGroupMixerTest : public audio_rig::RigTest {
 protected:
  static std::shared_ptr<engine::AudioMixer> ThreeGroups() {
    std::string error;
    auto mixer = engine::AudioMixer::Create({{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}},
                                            {{"All", {}}, {"None", {{"Master", -80}}}}, &error);
    EXPECT_NE(mixer, nullptr) << error;
    return mixer;
  }
  Rig rig{RigOptions{ThreeGroups(), nullptr}};
};

TEST_F(ThreeGroupMixerTest, ChannelsFollowTheMixerAndHigherNumbersFallBack) {
  ASSERT_EQ(rig.audio.ChannelCount(), 3u);
  EXPECT_EQ(rig.audio.GetChannel(2)->sceneObject()->name(), "SFX Channel (2)");
  rig.audio.Play(&rig.soundList->MusicMain, 2);
  // Channel 5 does not exist here; stopping it must neither disturb channel 2 nor create a
  // temporary source.
  rig.audio.Stop(5);
  EXPECT_TRUE(rig.Source(2)->isPlaying());
  EXPECT_EQ(rig.world->FindObject("One shot audio"), nullptr);
  rig.audio.Play(&rig.soundList->Pop, 5);
  EXPECT_NE(rig.world->FindObject("One shot audio"), nullptr);
  // Snapshots the mixer lacks change nothing.
  rig.audio.SetMusicEnabled(false);
  // Music off with effects on asks for "SFXOnly", which this mixer does not have, so "All" stays
  // current.
  EXPECT_TRUE(rig.IsCurrent("All"));
}

}  // namespace
