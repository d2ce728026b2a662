// Sources mixed through the world's audio system into an offline recording,
// one 1/60 s frame (735 output frames) per step: group and snapshot levels,
// sample-exact delays, overlapping one-shots, pause, loop, resampling, and
// the life of sources and temporary sources.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SoftwareMixer.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestWorld.hpp"

namespace engine {
namespace {

using audio_test::kFrameSamples;
using audio_test::Left;
using audio_test::Right;

// Starts sources in a small world, steps it, and compares the recorded samples with values worked
// out by hand. The fixture installs the offline device before a test begins, so frame 0 opens the
// first step and frame n × 735 opens step n + 1. Calls made between steps shape the block mixed
// next, so their order relative to Step matters. PlayOnce builds its own world to compare a
// recording device with the silent one, and one test drives the software mixer directly with no
// world.
std::shared_ptr<AudioMixer> TwoGroupMixer() {
  std::string error;
  // Groups are name and parent pairs, and snapshots list group levels in decibels. The tests
  // expect -80 to mute completely, not just down to 0.0001, and -6.0206 to halve: 10^(-6.0206 /
  // 20) = 0.5. A level on Master reaches both children.
  auto mixer = AudioMixer::Create({{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}},
                                  {{"All", {}},
                                   {"MusicOnly", {{"SFX", -80}}},
                                   {"SfxOnly", {{"Music", -80}}},
                                   {"None", {{"Master", -80}}},
                                   {"Half", {{"Master", -6.0206f}}}},
                                  &error);
  EXPECT_TRUE(mixer) << error;
  return mixer;
}

// The members build on one another in declaration order: audio comes from world, and out from
// audio. Moving world down would initialise both references from an object that does not exist
// yet.
class Mixing : public ::testing::Test {
 protected:
  // The component joins an active object before it has a clip, so play on awake has nothing to
  // start and the source stays quiet until a test plays it. The clip may stay null for sources
  // that are used for one-shots.
  AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr, bool loop = false,
                          const AudioMixerGroup& group = {}) {
    auto* source = world->CreateObject(name)->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->SetOutputAudioMixerGroup(group);
    return source;
  }

  testing_support::TestWorld world;
  AudioSystem& audio = world->GetSystem<AudioSystem>();
  OfflineAudioDevice& out = audio_test::RecordOutput(audio);
  std::shared_ptr<AudioMixer> mixer = TwoGroupMixer();
};

TEST_F(Mixing, TwoGroupsFollowSnapshotSwitches) {
  // 420 Hz and 630 Hz repeat exactly every 1470 output frames, and so does their
  // product, so the RMS over two frames is exact: sqrt(a²/2 + b²/2).
  auto* music = MakeSource("Music", audio_test::SineClip(420, 0.5f, 44100), true, *mixer->FindGroup("Music"));
  auto* sfx = MakeSource("Sfx", audio_test::SineClip(630, 0.25f, 44100), true, *mixer->FindGroup("SFX"));
  music->Play();
  sfx->Play();
  struct Case {
    const char* snapshot;
    double musicGain;
    double sfxGain;
  };
  const Case cases[] = {{"All", 1, 1}, {"MusicOnly", 1, 0}, {"SfxOnly", 0, 1},
                        {"None", 0, 0}, {"Half", 0.5, 0.5}, {"All", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapshot);
    mixer->FindSnapshot(c.snapshot)->TransitionTo(0);
    world.Step(1);  // the switch, with its short glide
    // Measuring from here leaves out the step in which the gains were still moving. The window may
    // start anywhere in the waves, since two steps cover whole periods.
    const std::size_t begin = out.frameCount();
    world.Step(2);
    const double a = 0.5 * c.musicGain, b = 0.25 * c.sfxGain;
    EXPECT_NEAR(audio_test::Rms(out, begin, begin + 2 * kFrameSamples), std::sqrt(a * a / 2 + b * b / 2), 1e-4);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(sfx->isPlaying());
  }
}

TEST_F(Mixing, SnapshotSwitchTakesEffectInTheNextBlock) {
  auto* music = MakeSource("Music", audio_test::ConstantClip(0.5f, 44100), true, *mixer->FindGroup("Music"));
  music->Play();
  world.Step(1);
  EXPECT_EQ(Left(out, kFrameSamples - 1), 0.5f);
  mixer->FindSnapshot("SfxOnly")->TransitionTo(0);
  world.Step(1);
  const std::size_t block = kFrameSamples;
  // A short glide down instead of a click, then silence for the rest of the block.
  for (std::size_t i = 1; i < SoftwareMixer::kGainGlideFrames; ++i)
    ASSERT_LT(Left(out, block + i), Left(out, block + i - 1)) << i;
  // Frame kGainGlideFrames - 1 belongs to both loops: it is the last that must be lower than the
  // one before it and the first that must be exactly zero.
  for (std::size_t i = SoftwareMixer::kGainGlideFrames - 1; i < kFrameSamples; ++i)
    ASSERT_EQ(Left(out, block + i), 0.0f) << i;
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(Mixing, VolumeMuteAndMasterMultiplyWithTheGroup) {
  auto* source = MakeSource("Voice", audio_test::ConstantClip(0.5f, 44100), true, *mixer->FindGroup("Music"));
  // The snapshot, the volume and the start all come before the first step, so frame 0 already has
  // the full product with no glide: 0.5 clip × 0.5 group × 0.5 volume = 0.125.
  mixer->FindSnapshot("Half")->TransitionTo(0);
  source->SetVolume(0.5f);
  source->Play();
  world.Step(1);
  EXPECT_NEAR(Left(out, 0), 0.125f, 1e-6);
  EXPECT_NEAR(Right(out, 0), 0.125f, 1e-6);

  audio.SetMasterVolume(0.5f);
  world.Step(1);
  EXPECT_NEAR(Left(out, 2 * kFrameSamples - 1), 0.0625f, 1e-6);

  const float before = source->time();
  source->SetMute(true);
  world.Step(1);
  EXPECT_EQ(Left(out, 3 * kFrameSamples - 1), 0.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->time(), before);
  EXPECT_EQ(source->volume(), 0.5f);
}

TEST_F(Mixing, DelayedStartLandsOnTheSample) {
  struct Case {
    const char* label;
    uint64_t samples;
    float seconds;  // used when samples is 0 and seconds > 0
    int32_t clipRate;
    std::size_t expected;
  };
  const Case cases[] = {
      {"no delay", 0, 0, 44100, 0},
      {"1000 samples", 1000, 0, 44100, 1000},
      {"one whole block", kFrameSamples, 0, 44100, kFrameSamples},
      {"across three blocks", 3 * kFrameSamples + 7, 0, 44100, 3 * kFrameSamples + 7},
      {"clip at 22050 Hz: delay still in 44.1 kHz samples", 1000, 0, 22050, 1000},
      {"half a second", 0, 0.5f, 44100, 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* source = MakeSource(c.label, audio_test::ConstantClip(0.5f, 100, c.clipRate));
    const std::size_t base = out.frameCount();
    if (c.seconds > 0)
      source->PlayDelayed(c.seconds);
    else
      source->Play(c.samples);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // A volume set after the call still applies from the first sample.
    source->SetVolume(0.5f);
    // The division gives the whole blocks before the start; the two extra steps cover the block
    // with the first sample and one more. For 2212 samples that is 3 + 2 = 5 steps.
    world.Step(static_cast<int>(c.expected / kFrameSamples) + 2);
    const std::size_t first = audio_test::FirstSounding(out, base);
    EXPECT_EQ(first - base, c.expected);
    // Full level from the very first sample, no fade-in.
    EXPECT_EQ(Left(out, first), 0.25f);
    world->Destroy(source->sceneObject());
    world.Step(1);
  }
}

TEST_F(Mixing, OneShotsOverlapAndLeaveTheClipAlone) {
  auto shot = audio_test::ConstantClip(0.2f, 2000);
  auto* source = MakeSource("Clicks");
  source->PlayOneShot(shot, 1.0f);
  world.Step(1);
  // This shot starts at frame 735 and ends at 735 + 2000 = 2735. The levels are thus 0.2 up to
  // frame 734, 0.2 + 0.1 = 0.3 up to 1999, then 0.1 alone up to 2734.
  source->PlayOneShot(shot, 0.5f);
  EXPECT_FALSE(source->clip());
  EXPECT_TRUE(source->isPlaying());
  world.Step(4);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.2f);
  EXPECT_FLOAT_EQ(Left(out, 734), 0.2f);
  EXPECT_FLOAT_EQ(Left(out, 735), 0.3f);
  EXPECT_FLOAT_EQ(Left(out, 1999), 0.3f);
  EXPECT_FLOAT_EQ(Left(out, 2000), 0.1f);
  EXPECT_FLOAT_EQ(Left(out, 2734), 0.1f);
  EXPECT_EQ(Left(out, 2735), 0.0f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Mixing, PlayRestartsOnlyTheMainClipAndStopEndsEverything) {
  auto ramp = audio_test::RampClip(44100, 1e-5f);
  auto* source = MakeSource("Mixed", ramp, true);
  source->Play();
  source->PlayOneShot(audio_test::ConstantClip(0.2f, 44100), 1.0f);
  world.Step(1);
  EXPECT_FLOAT_EQ(Left(out, 734), 0.2f + ramp->samples()[734]);
  // Without a restart, frame 735 would show 0.2 plus ramp sample 735. Sample 0 of the ramp is 0,
  // so the one-shot's 0.2 stands alone there.
  source->Play();
  world.Step(1);
  // The main clip starts over; the one-shot carries on.
  EXPECT_FLOAT_EQ(Left(out, 735), 0.2f);
  EXPECT_FLOAT_EQ(Left(out, 736), 0.2f + ramp->samples()[1]);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  world.Step(1);
  // FirstSounding gives frameCount() when it finds nothing, so this equality means silence from
  // frame 1470 to the end.
  EXPECT_EQ(audio_test::FirstSounding(out, 2 * kFrameSamples), out.frameCount());
}

TEST_F(Mixing, PauseHoldsThePlaceAndUnPauseResumesIt) {
  auto ramp = audio_test::RampClip(44100, 1e-5f);
  auto* source = MakeSource("Tape", ramp);
  source->Play();
  world.Step(2);
  const float held = source->time();
  EXPECT_FLOAT_EQ(held, 1470.0f / 44100);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Recording goes on while the source is paused, so the output runs ahead of the clip: frames
  // 1470 to 3674 are silent, and clip sample 1470 comes out at frame 3675.
  world.Step(3);
  EXPECT_EQ(audio_test::FirstSounding(out, 2 * kFrameSamples), out.frameCount());
  EXPECT_EQ(source->time(), held);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  world.Step(1);
  EXPECT_EQ(Left(out, 5 * kFrameSamples), ramp->samples()[1470]);
  EXPECT_EQ(Left(out, 6 * kFrameSamples - 1), ramp->samples()[1470 + 734]);

  // A pause also holds a start delay where it is.
  auto* late = MakeSource("Late", audio_test::ConstantClip(0.5f, 100));
  source->Stop();
  late->Play(1000);
  // No step has run since Play, so the whole delay of 1000 frames is still to come when the pause
  // ends.
  late->Pause();
  world.Step(2);
  const std::size_t resumed = out.frameCount();
  late->UnPause();
  world.Step(2);
  // The search begins two blocks before the resume to cover the paused time too. Since 1000 lies
  // between 735 and 1470, the sound starts in the second step after the resume.
  EXPECT_EQ(audio_test::FirstSounding(out, resumed - 2 * kFrameSamples), resumed + 1000);
}

TEST_F(Mixing, LoopingWrapsSeamlesslyAndEndsWhenLoopIsCleared) {
  auto ramp = audio_test::RampClip(100, 0.01f);
  auto* source = MakeSource("Loop", ramp, true);
  source->Play();
  world.Step(3);
  for (std::size_t i = 0; i < 3 * kFrameSamples; ++i) ASSERT_EQ(Left(out, i), ramp->samples()[i % 100]) << i;
  EXPECT_TRUE(source->isPlaying());

  // 2205 frames in, the pass is at frame 5: the rest of it plays, then nothing.
  source->SetLoop(false);
  world.Step(1);
  for (std::size_t i = 0; i < 95; ++i) ASSERT_EQ(Left(out, 2205 + i), ramp->samples()[5 + i]) << i;
  EXPECT_EQ(audio_test::FirstSounding(out, 2300), out.frameCount());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  // At pitch 3 a pass ends between samples; the remainder carries into the next one.
  auto* fast = MakeSource("Fast loop", audio_test::RampClip(4, 0.1f), true);
  fast->SetPitch(3.0f);
  const std::size_t begin = out.frameCount();
  fast->Play();
  world.Step(1);
  // Positions in the 4-frame clip go 0, 3, 6 - 4 = 2, 5 - 4 = 1, 4 - 4 = 0. Starting each pass at
  // 0 would give 0, 3, 0, 3 instead.
  const float visits[] = {0.0f, 0.3f, 0.2f, 0.1f};
  for (std::size_t i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(Left(out, begin + i), visits[i % 4]) << i;
}

TEST_F(Mixing, StereoClipsKeepTheirChannels) {
  auto stereo = AudioClip::Create("stereo", std::vector<float>{0.3f, -0.2f, 0.3f, -0.2f}, 2, 44100);
  auto* a = MakeSource("Stereo", stereo, true);
  auto* b = MakeSource("Mono", audio_test::ConstantClip(0.4f, 10), true);
  a->Play();
  b->Play();
  world.Step(1);
  EXPECT_FLOAT_EQ(Left(out, 100), 0.7f);
  EXPECT_FLOAT_EQ(Right(out, 100), 0.2f);
}

// Frames the clip sounds for, played once on a fresh world with this device.
struct Duration {
  std::size_t sounding;   // output frames with sound (offline device)
  int framesUntilQuiet;   // world steps until isPlaying turns false
};

// Plays the clip to its end and counts the steps it took. isPlaying is read before each step, so
// the count includes the step in which the clip ended. The limit of 1000 keeps a source that does
// not end from hanging the run.
Duration PlayOnce(std::shared_ptr<AudioClip> clip, float pitch, bool silentDevice) {
  testing_support::TestWorld world;
  AudioSystem& audio = world->GetSystem<AudioSystem>();
  OfflineAudioDevice* out = nullptr;
  if (!silentDevice) out = &audio_test::RecordOutput(audio);
  auto* source = world->CreateObject("Once")->AddComponent<AudioSource>();
  source->SetClip(std::move(clip));
  source->SetPitch(pitch);
  source->Play();
  Duration d{0, 0};
  while (source->isPlaying() && d.framesUntilQuiet < 1000) {
    world.Step(1);
    ++d.framesUntilQuiet;
  }
  if (out) d.sounding = audio_test::SoundingFrames(*out);
  return d;
}

TEST(MixingRates, ClipsAtOtherRatesAndPitchesLastTheirTime) {
  struct Case {
    int32_t rate;
    float pitch;
    std::size_t frames;  // output frames for a clip of 4410 frames
  };
  // A clip lasts 4410 × 44100 / (rate × pitch) output frames, rounded up. At 22050 Hz and pitch
  // 0.5 that is 17640; at 48000 Hz it is 4051.7, so 4052.
  const Case cases[] = {{44100, 1.0f, 4410}, {22050, 1.0f, 8820}, {88200, 1.0f, 2205},
                        {44100, 2.0f, 2205}, {22050, 0.5f, 17640}, {48000, 1.0f, 4052}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz at pitch " << c.pitch);
    auto clip = audio_test::ConstantClip(0.5f, 4410, c.rate);
    const Duration heard = PlayOnce(clip, c.pitch, false);
    EXPECT_EQ(heard.sounding, c.frames);
    // Rounds up to whole steps: 4052 frames need 6. A clip that fills its last block exactly, such
    // as 4410 = 6 × 735, must end in that step and not one later.
    const int steps = static_cast<int>((c.frames + kFrameSamples - 1) / kFrameSamples);
    EXPECT_EQ(heard.framesUntilQuiet, steps);
    // The silent device keeps the same time, so game logic sees the same ends.
    EXPECT_EQ(PlayOnce(clip, c.pitch, true).framesUntilQuiet, steps);
  }
}

TEST_F(Mixing, SlowerClipsAreInterpolatedBetweenSamples) {
  auto ramp = audio_test::RampClip(1000, 1e-3f, 22050);
  auto* source = MakeSource("Half rate", ramp);
  source->Play();
  // A looping clip interpolates from its last sample back to its first.
  auto* loop = MakeSource("Half rate loop", audio_test::RampClip(4, 0.1f, 22050), true);
  loop->Play();
  world.Step(1);
  // One pass of four samples takes eight output frames. The last is halfway from 0.3 back to 0,
  // which gives 0.15.
  const float loopPass[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.15f};
  const float* r = ramp->samples().data();
  for (std::size_t k = 0; k < 300; ++k) {
    // Even output frames land on clip samples, odd ones halfway between two.
    const float slow = k % 2 == 0 ? r[k / 2] : (r[k / 2] + r[k / 2 + 1]) / 2;
    ASSERT_NEAR(Left(out, k), slow + loopPass[k % 8], 1e-6) << k;
  }
}

TEST_F(Mixing, TemporarySourcesRemoveThemselvesWhenTheClipEnds) {
  auto clip = audio_test::ConstantClip(0.5f, 4410);  // six frames long
  AudioSource* temp = AudioSource::PlayClipAtPoint(clip, Vec3{1, 2, 3}, 0.5f);
  ASSERT_TRUE(temp);
  // The raw pointer cannot tell that its object has gone; this reference tests false once the
  // object is destroyed.
  Ref<SceneObject> object(temp->sceneObject());
  EXPECT_EQ(object->name(), "One shot audio");
  EXPECT_EQ(object->transform()->position().y, 2.0f);
  // After 5 × 735 = 3675 of 4410 frames the object must still be there. The sixth step plays the
  // rest and removes the object in the same step.
  world.Step(5);
  ASSERT_TRUE(object);
  EXPECT_TRUE(temp->isPlaying());
  world.Step(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(audio.sourceCount(), 0u);
  EXPECT_EQ(audio_test::SoundingFrames(out), 4410u);
  EXPECT_EQ(Left(out, 0), 0.25f);

  // Routed into a silenced group it is inaudible, and still goes away.
  mixer->FindSnapshot("None")->TransitionTo(0);
  Ref<SceneObject> routed(AudioSource::PlayClipAtPoint(clip, Vec3{}, 1.0f, *mixer->FindGroup("SFX"))->sceneObject());
  world.Step(6);
  EXPECT_FALSE(routed);
  EXPECT_EQ(audio_test::SoundingFrames(out), 4410u);

  EXPECT_EQ(AudioSource::PlayClipAtPoint(AssetRef<AudioClip>{}, Vec3{}), nullptr);
  EXPECT_EQ(world->LiveObjectCount(), 0u);

  // A source marked temporary waits for its first sound before it can end.
  auto* waiting = MakeSource("Waiting", clip);
  waiting->SetDestroyWhenFinished(true);
  Ref<SceneObject> waitingObject(waiting->sceneObject());
  world.Step(3);
  ASSERT_TRUE(waitingObject);
  waiting->Play();
  // Paused before its first frame, the source must not count as finished. The ten steps that
  // follow are more than the six the clip needs, so a clip that ran on regardless would be
  // noticed.
  waiting->Pause();
  world.Step(10);
  ASSERT_TRUE(waitingObject);
  waiting->UnPause();
  world.Step(6);
  EXPECT_FALSE(waitingObject);
}

TEST(MixingSilent, TemporarySourcesGoAwayWithTheNullDeviceToo) {
  testing_support::TestWorld world;
  EXPECT_EQ(world->GetSystem<AudioSystem>().device().name(), "null");
  Ref<SceneObject> object(AudioSource::PlayClipAtPoint(audio_test::ConstantClip(0.5f, 4410), Vec3{})->sceneObject());
  world.Step(5);
  EXPECT_TRUE(object);
  world.Step(1);
  EXPECT_FALSE(object);
}

TEST_F(Mixing, EnablingPlaysOnAwakeAndDisablingStops) {
  SceneObject* radio = world->CreateObject("Radio");
  // Inactive first, so that the clip and the loop flag are in place when activation starts the
  // source.
  radio->SetActive(false);
  auto* source = radio->AddComponent<AudioSource>();
  source->SetClip(audio_test::RampClip(44100, 1e-5f));
  source->SetLoop(true);
  EXPECT_TRUE(source->playOnAwake());
  radio->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  world.Step(1);
  EXPECT_EQ(Left(out, 1), source->clip()->samples()[1]);

  radio->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  world.Step(1);
  EXPECT_EQ(audio_test::FirstSounding(out, kFrameSamples), out.frameCount());

  radio->SetActive(true);
  world.Step(1);
  // Activation starts from the beginning again: a resumed clip would show sample 736 here. Sample
  // 1 is compared because sample 0 is 0 and would look like silence.
  EXPECT_EQ(Left(out, 2 * kFrameSamples + 1), source->clip()->samples()[1]);

  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("cannot play a disabled audio source")) << log.Dump();
}

TEST_F(Mixing, DestroyedSourcesFallSilentAndReleasedClipsPlayOn) {
  auto shot = audio_test::ConstantClip(0.25f, 44100);
  auto* source = MakeSource("Doomed");
  source->PlayOneShot(shot);
  // The voice holds the clip: releasing it here must not cut or corrupt the sound.
  shot.reset();
  world.Step(1);
  EXPECT_EQ(Left(out, 734), 0.25f);
  world->Destroy(source->sceneObject());
  // The first step after Destroy is left unchecked: the search below starts at frame 1470, where
  // the second one begins.
  world.Step(1);
  world.Step(1);
  EXPECT_EQ(audio_test::FirstSounding(out, 2 * kFrameSamples), out.frameCount());
  EXPECT_EQ(audio.sourceCount(), 0u);
  EXPECT_EQ(audio.mixer().activeVoiceCount(), 0u);
}

// Each way a voice ends lets its clip go at the next release, and voices in any
// slot (the last one too, and slots freed and taken again) go on mixing.
TEST(SoftwareMixerVoices, EndedVoicesLetTheirClipsGoAndEverySlotMixes) {
  SoftwareMixer mixer(4);
  const int32_t kept = mixer.AddEmitter();
  const int32_t removed = mixer.AddEmitter();
  // The mixer ends up with the sole strong reference: the clip is moved into the start request and
  // the caller gets a weak one. watch is taken before the move, since clip is empty after it.
  auto start = [&](int32_t emitter, std::size_t frames, bool loop) {
    auto clip = audio_test::ConstantClip(0.25f, frames);
    std::weak_ptr<const AudioClip> watch = clip;
    return std::pair{mixer.Start(emitter, {std::move(clip), 1.0f, loop}), watch};
  };
  // The four voices take slots 0 to 3 in this order and fill the mixer. Three of them loop, so
  // just the 100-frame one can run out by itself.
  auto [stopped, stoppedClip] = start(kept, 1000, true);
  auto [runsOut, runsOutClip] = start(kept, 100, false);
  auto [ofRemoved, ofRemovedClip] = start(removed, 1000, true);
  auto [last, lastClip] = start(kept, 1000, true);
  ASSERT_TRUE(last);
  EXPECT_EQ(last.index, 3u);

  mixer.ReleaseFinished();
  EXPECT_FALSE(stoppedClip.expired());
  mixer.Stop(stopped);
  mixer.ReleaseFinished();
  EXPECT_TRUE(stoppedClip.expired());
  std::vector<float> stereo(2 * 200);
  // With slot 0 stopped, three voices of 0.25 give 0.75. The short one ends at frame 100, within
  // this mix, which leaves 0.5.
  mixer.Mix(stereo.data(), 200);
  EXPECT_FLOAT_EQ(stereo[2 * 50], 0.75f) << "the voice running out, the removed emitter's and the last slot's";
  EXPECT_FLOAT_EQ(stereo[2 * 150], 0.5f) << "the voice of 100 frames has run out";
  mixer.ReleaseFinished();
  EXPECT_TRUE(runsOutClip.expired());
  mixer.RemoveEmitter(removed);
  mixer.ReleaseFinished();
  EXPECT_TRUE(ofRemovedClip.expired());
  EXPECT_FALSE(lastClip.expired());

  // Freed slots are taken again from the first; the last slot still sounds.
  auto [again, againClip] = start(kept, 1000, true);
  EXPECT_EQ(again.index, 0u);
  // The buffer still holds 0.5 at frame 100 from the first mix. Reading 0.5 again and not 1.0
  // shows that Mix overwrites it; the two voices heard are again and last.
  mixer.Mix(stereo.data(), 200);
  EXPECT_FLOAT_EQ(stereo[2 * 100], 0.5f);
  mixer.Advance(2000);
  mixer.Stop(last);
  mixer.ReleaseFinished();
  EXPECT_TRUE(lastClip.expired());
  EXPECT_FALSE(againClip.expired());
  EXPECT_EQ(mixer.activeVoiceCount(), 1u);
}

TEST_F(Mixing, ABusyVoicePoolDropsNewSoundsWithOneWarning) {
  auto shot = audio_test::ConstantClip(0.001f, 44100);
  auto* source = MakeSource("Crowd");
  LogCapture log;
  for (std::size_t i = 0; i < audio.mixer().voiceCapacity() + 5; ++i) source->PlayOneShot(shot);
  EXPECT_EQ(audio.mixer().activeVoiceCount(), audio.mixer().voiceCapacity());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
  // This message and the sum below are written for 128 voices, while the loop follows
  // voiceCapacity(), so a change of capacity needs both updated.
  EXPECT_TRUE(log.Contains("all 128 voices are playing")) << log.Dump();
  world.Step(1);
  EXPECT_NEAR(Left(out, 0), 0.128f, 1e-5);
}

TEST_F(Mixing, SetTimeMovesThePlayheadOrTheNextStart) {
  auto ramp = audio_test::RampClip(44100, 1e-5f);
  auto* source = MakeSource("Seek", ramp);
  // Set while stopped, the time is kept for the next Play: 0.5 s × 44100 = sample 22050.
  source->SetTime(0.5f);
  source->Play();
  world.Step(1);
  EXPECT_EQ(Left(out, 0), ramp->samples()[22050]);
  source->SetTime(0.25f);
  EXPECT_EQ(source->timeSamples(), 11025);
  world.Step(1);
  EXPECT_EQ(Left(out, kFrameSamples), ramp->samples()[11025]);
}

TEST_F(Mixing, OfflineRenderHasTheExactLengthAndWritesAWav) {
  auto* source = MakeSource("Render", audio_test::SineClip(420, 0.5f, 44100), true);
  source->Play();
  // Render takes a number of frames and needs no world step. 10000 is no multiple of 735, so
  // rounding to whole steps would show.
  audio.Render(10000);
  ASSERT_EQ(out.frameCount(), 10000u);
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(out.WriteWav(dir.File("render.wav"), WavSampleFormat::Float32, &error)) << error;
  auto back = AudioClip::LoadFromFile(dir.File("render.wav"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->sampleRate(), 44100);
  EXPECT_EQ(std::vector<float>(back->samples().begin(), back->samples().end()), out.samples());
}

}  // namespace
}  // namespace engine
