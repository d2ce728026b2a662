// Treatment sounds: each kind rotates over its five channels (positions shared
// by every AnimSound), the clips each kind picks, the medium vibration of every
// call, and how the switches' snapshots let them through, rendered offline.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/TypeInfo.hpp"
#include "src/framework/audio/AnimSound.hpp"
#include "tests/src/framework/audio/AudioRig.hpp"

namespace {

using audio_rig::LastFrameLevel;
using audio_rig::RecordingHaptics;
using audio_rig::Rig;
using audio_rig::RigOptions;
using Kind = AnimSound::RuziRazazoroSound;
using Pulse = RecordingHaptics::Pulse;

// One treatment sound adds 0.05, fifty times this margin, so a sound too many or too few is
// noticed.
constexpr double kLevelTolerance = 1e-3;

// The channel positions are static in AnimSound, yet the tests count from the first channel of
// each kind (5, 10 or 15), so they rely on the positions starting over with every new rig.
class TreatmentSoundTest : public audio_rig::RigTest {
 protected:
  // The rig sits in an optional because its options need the pulse recorder first. The base
  // fixture has already emptied the settings store by the time this body runs.
  TreatmentSoundTest() {
    RigOptions options;
    options.haptics = std::make_unique<RecordingHaptics>(true, &pulses);
    rig.emplace(std::move(options));
    doctor = rig->world->CreateObject("Doctor")->AddComponent<AnimSound>();
    patient = rig->world->CreateObject("Patient")->AddComponent<AnimSound>();
  }

  // Plays and steps a frame; the channel that took the sound restarted from its start.
  void PlayAndExpectStartOn(AnimSound* who, Kind kind, int32_t channel, const PLAudio::AudioClipReference& clip) {
    who->PlaySFX(kind);
    engine::AudioSource* source = rig->Source(channel);
    EXPECT_TRUE(source->isPlaying()) << "channel " << channel;
    EXPECT_EQ(source->clip(), clip.audioClip) << "channel " << channel;
    // Read before the frame is stepped. A source that had merely gone on playing would be past
    // zero by now, so zero proves a restart.
    EXPECT_EQ(source->time(), 0.0f) << "channel " << channel;
    rig->world.Step();
  }

  // Declared before the rig so that it is destroyed after it; the back end inside the rig writes
  // to it.
  std::vector<Pulse> pulses;
  std::optional<Rig> rig;
  AnimSound* doctor = nullptr;
  AnimSound* patient = nullptr;
};

// The clips last 2 s, or 120 frames, so none runs out during the six frames and five are heard at
// once, 0.25 together. A sixth channel would give 0.30.
TEST_F(TreatmentSoundTest, SixDeflateSoundsUseTheFiveChannelsInTurnAndTheSixthRestartsTheFirst) {
  for (int32_t channel : {5, 6, 7, 8, 9, 5})
    PlayAndExpectStartOn(doctor, Kind::DeflateHead, channel, rig->soundList->DeflateHead);
  // Five channels sound together: the sixth sound took the place of the first.
  EXPECT_NEAR(LastFrameLevel(*rig->output), 5 * 0.05, kLevelTolerance);
  // The position wraps at five: six sounds leave it at 1, the turn of channel 6.
  EXPECT_EQ(AnimSound::DeflateChannelIndex(), 1);
}

// Two deflate sounds from different objects take 5 and 6, and the Needle goes on with 7 instead of
// starting a row of its own.
TEST_F(TreatmentSoundTest, NeedleSharesThePositionOfDeflateAcrossInstances) {
  PlayAndExpectStartOn(doctor, Kind::DeflateHead, 5, rig->soundList->DeflateHead);
  PlayAndExpectStartOn(patient, Kind::DeflateHead, 6, rig->soundList->DeflateHead);
  PlayAndExpectStartOn(doctor, Kind::Needle, 7, rig->soundList->Needle);
}

TEST_F(TreatmentSoundTest, EachKindHasItsOwnChannelsAndClip) {
  PlayAndExpectStartOn(doctor, Kind::Zap, 15, rig->soundList->ZapMachine);
  PlayAndExpectStartOn(doctor, Kind::Zap, 16, rig->soundList->ZapMachine);
  PlayAndExpectStartOn(patient, Kind::DeflateHead, 5, rig->soundList->DeflateHead);
  // Either Hulk clip may be picked, so both are accepted here, which the helper with its single
  // expected clip could not do.
  for (int32_t channel : {10, 11, 12}) {
    doctor->PlaySFX(Kind::Hulk);
    const auto& clip = rig->Source(channel)->clip();
    EXPECT_TRUE(clip == rig->soundList->Hulk[0].audioClip || clip == rig->soundList->Hulk[1].audioClip) << channel;
  }
  // Two Zaps, three Hulks and one DeflateHead, played in mixed order, each moved only their own
  // position.
  EXPECT_EQ(AnimSound::ZapChannelIndex(), 2);
  EXPECT_EQ(AnimSound::HulkChannelIndex(), 3);
  EXPECT_EQ(AnimSound::DeflateChannelIndex(), 1);
  // The Zap array is not what a Zap treatment plays.
  for (int32_t channel = 0; channel < 20; ++channel)
    EXPECT_NE(rig->Source(channel)->clip(), rig->soundList->Zap[0].audioClip) << channel;
}

// The vibration does not depend on a clip being found, or even on a known kind: the value 9 names
// none of them and still counts as the fourth pulse.
TEST_F(TreatmentSoundTest, EveryCallVibratesOnceEvenWithoutASound) {
  rig->soundList->Needle = {};
  rig->soundList->Hulk.clear();
  doctor->PlaySFX(Kind::DeflateHead);
  doctor->PlaySFX(Kind::Needle);
  doctor->PlaySFX(Kind::Hulk);
  doctor->PlaySFX(static_cast<Kind>(9));
  ASSERT_EQ(pulses.size(), 4u);
  for (const Pulse& p : pulses) EXPECT_EQ(p.type, static_cast<int32_t>(PLHaptics::Haptics::HapticsManager::HapticType::MEDIUM));
  // DeflateHead took channel 5, so the Needle's turn was 6; the first Hulk turn is 10.
  EXPECT_FALSE(rig->Source(6)->isPlaying());   // the Needle had no clip
  EXPECT_FALSE(rig->Source(10)->isPlaying());  // nor the empty Hulk set
  for (int32_t channel : {7, 11, 15}) EXPECT_FALSE(rig->Source(channel)->isPlaying()) << channel;

  // The haptics switch holds back the vibration only: the count stays at 4 while the Zap is heard.
  rig->haptics->SetEnabled(false);
  doctor->PlaySFX(Kind::Zap);
  EXPECT_EQ(pulses.size(), 4u);
  EXPECT_TRUE(rig->Source(15)->isPlaying());
}

TEST_F(TreatmentSoundTest, AnimationEventsNameTheSoundByNumber) {
  // Events reach the method through its type information with a plain integer, so both the
  // registered name and the number of each kind matter to them.
  const engine::MethodBinding* method = AnimSound::StaticType().FindMethod("PlaySFX");
  ASSERT_NE(method, nullptr);
  engine::MethodArgument argument;
  argument.kind = engine::MethodArgument::Kind::Int;
  argument.intValue = static_cast<int32_t>(Kind::Zap);
  method->invoke(*doctor, argument);
  EXPECT_EQ(rig->Source(15)->clip(), rig->soundList->ZapMachine.audioClip);
  EXPECT_EQ(pulses.size(), 1u);
}

// The levels add up: 0.25 of music and 0.05 of Hulk give 0.30 with both switches on.
TEST_F(TreatmentSoundTest, SnapshotsLetTreatmentsAndMusicThroughAsTheSwitchesSay) {
  const struct {
    bool music;
    bool sfx;
    double level;
  } table[] = {{true, true, 0.25 + 0.05}, {true, false, 0.25}, {false, true, 0.05}, {false, false, 0.0}};
  rig->audio.Play(&rig->soundList->MusicMain, PLAudio::AudioManager::CHANNEL_MUSIC, 0, true, true);
  // Started once, before the switches change. The third row hears it again at 0.05 after the
  // second row silenced it, so the switches act on the mix and do not stop the source.
  doctor->PlaySFX(Kind::Hulk);
  for (const auto& row : table) {
    rig->audio.SetMusicEnabled(row.music);
    rig->audio.SetSFXEnabled(row.sfx);
    rig->world.Step();
    EXPECT_NEAR(LastFrameLevel(*rig->output), row.level, kLevelTolerance)
        << "music " << row.music << ", effects " << row.sfx;
    EXPECT_TRUE(rig->Source(10)->isPlaying());
  }
}

}  // namespace
