// The mixer asset: its group tree and order, snapshot volumes and transitions,
// and descriptions that must be refused.
#include "engine/audio/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/AudioMixerRefs.hpp"
#include "engine/audio/AudioMixerState.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestWorld.hpp"

namespace engine {
namespace {

// A tree with one nested branch, Master/SFX/Zap, so that inherited volume can be checked. All
// lists no volumes and leaves every group at 0 dB, None silences the root, and Quiet lowers both a
// parent and its child.
std::shared_ptr<AudioMixer> GameLikeMixer() {
  std::string error;
  auto mixer = AudioMixer::Create(
      {{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}, {"Zap", "SFX"}, {"Ambience", "Master"}},
      {{"All", {}}, {"None", {{"Master", -80}}}, {"Quiet", {{"SFX", -20}, {"Zap", -6}}}}, &error);
  EXPECT_TRUE(mixer) << error;
  return mixer;
}

std::vector<std::string> Names(const std::vector<AudioMixerGroup>& groups) {
  std::vector<std::string> out;
  for (const auto& g : groups) out.push_back(g.name());
  return out;
}

TEST(AudioMixer, GroupsKeepTheirOrderAndMatchByPath) {
  auto mixer = GameLikeMixer();
  ASSERT_TRUE(mixer);
  const auto all = mixer->FindMatchingGroups("");
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Master", "Music", "SFX", "Zap", "Ambience"}));
  for (std::size_t i = 0; i < all.size(); ++i) {
    // A group's index is its place in the description, which is also the order in which matches
    // are returned.
    EXPECT_EQ(all[i].index(), static_cast<int32_t>(i));
    EXPECT_EQ(all[i].audioMixer(), mixer.get());
    EXPECT_EQ(all[i], mixer->group(i));
  }
  EXPECT_EQ(mixer->GroupPath(3), "Master/SFX/Zap");
  // A path selects the group itself and what lies below it.
  EXPECT_EQ(Names(mixer->FindMatchingGroups("Master/SFX")), (std::vector<std::string>{"SFX", "Zap"}));
  // Matching goes by whole path parts: "Master/SF" is a prefix of "Master/SFX" as text but names
  // no group.
  EXPECT_TRUE(mixer->FindMatchingGroups("Master/SF").empty());
  // FindGroup takes the bare name, not the path.
  EXPECT_EQ(mixer->FindGroup("Zap")->index(), 3);
  EXPECT_EQ(mixer->FindGroup("Nope"), nullptr);
  EXPECT_EQ(mixer->FindSnapshot("Nope"), nullptr);
}

TEST(AudioMixer, StartsInItsFirstSnapshotAndSwitchesAtOnce) {
  testing_support::TestWorld world;
  auto mixer = GameLikeMixer();
  ASSERT_TRUE(mixer);
  const AudioMixerGroup zap = *mixer->FindGroup("Zap");
  const AudioMixerGroup music = *mixer->FindGroup("Music");
  // No snapshot has been chosen yet, so the first in the list is in force.
  EXPECT_TRUE(mixer->snapshot(0).IsCurrent());
  EXPECT_FLOAT_EQ(zap.Gain(0), 1.0f);

  mixer->FindSnapshot("Quiet")->TransitionTo(0);
  // The world is not stepped in this test, so the gains below are read at the very moment of the
  // switch.
  const double now = world->clock().unscaledTime;
  // A group's gain carries its parents': -20 dB on SFX and -6 dB on Zap.
  EXPECT_FLOAT_EQ(zap.volumeDb(), -6.0f);
  // Decibels add along the path: -20 and -6 make -26 dB, a gain of about 0.05. volumeDb reports
  // only the group's own part.
  EXPECT_NEAR(zap.Gain(now), std::pow(10.0, -26.0 / 20.0), 1e-6);
  EXPECT_FLOAT_EQ(music.Gain(now), 1.0f);
  EXPECT_TRUE(mixer->FindSnapshot("Quiet")->IsCurrent());

  mixer->FindSnapshot("None")->TransitionTo(0);
  // -80 dB on Master has to give a gain of exactly 0, and its children inherit it.
  EXPECT_EQ(music.Gain(now), 0.0f);
  EXPECT_EQ(zap.Gain(now), 0.0f);
}

TEST(AudioMixer, TimedTransitionsGlideInDecibels) {
  testing_support::TestWorld world;
  auto mixer = GameLikeMixer();
  ASSERT_TRUE(mixer);
  const AudioMixerGroup master = *mixer->FindGroup("Master");
  mixer->FindSnapshot("None")->TransitionTo(1.0f);
  EXPECT_FLOAT_EQ(master.volumeDb(), 0.0f);
  world.Step(30);
  // 30 steps are 0.5 s of a 1 s glide from 0 to -80 dB, so the middle is -40 dB. A glide in linear
  // gain would be near -6 dB here.
  EXPECT_NEAR(master.volumeDb(), -40.0f, 0.01f);
  // Turning back halfway starts from where the glide has got to.
  mixer->FindSnapshot("All")->TransitionTo(0.5f);
  world.Step(15);
  // The way back covers -40 to 0 dB in 0.5 s, so after 15 steps, or 0.25 s, it stands at -20 dB.
  // Starting again from -80 would read -40.
  EXPECT_NEAR(master.volumeDb(), -20.0f, 0.01f);
  world.Step(15);
  EXPECT_FLOAT_EQ(master.volumeDb(), 0.0f);
}

TEST(AudioMixer, GroupHandlesOutliveTheAsset) {
  auto mixer = GameLikeMixer();
  ASSERT_TRUE(mixer);
  const AudioMixerGroup sfx = *mixer->FindGroup("SFX");
  // Silencing the mixer first matters: the 0 read after the reset can then only come from state
  // the handle still reaches, not from a default gain of 1.
  mixer->FindSnapshot("None")->TransitionTo(0);
  mixer.reset();
  // The handle does not keep the asset alive, so it reports no mixer, while its name and gain
  // still work.
  EXPECT_EQ(sfx.audioMixer(), nullptr);
  EXPECT_EQ(sfx.name(), "SFX");
  EXPECT_EQ(sfx.Gain(0), 0.0f);
}

// The gains kept per group must be what working them out again gives, bit for bit,
// through transitions started and ended at random times and times asked out of order.
TEST(AudioMixer, KeptGroupGainsMatchWorkingThemOut) {
  // Fixed seeds make a failing sequence repeatable.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    AudioMixerState state;
    // Each entry is the index of the parent, with -1 for the root. Group 4 is the deepest: 4, 3,
    // 2, 0.
    state.groupParents = {-1, 0, 0, 2, 3, 0};
    // One row per snapshot, one value per group. The rows mix silence at the root and at a leaf, a
    // fraction, and a level above 0 dB.
    state.snapshotDb = {{0, 0, 0, 0, 0, 0}, {-80, 0, 0, 0, 0, 0}, {0, -3, -20, -6, 0, -80}, {2, -7.5f, 0, -1, -30, 0}};
    // Begins settled in the first snapshot, with no glide running.
    state.fromDb.assign(6, 0.0f);
    state.toDb = state.snapshotDb[0];
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    double clock = 0;
    for (int step = 0; step < 400; ++step) {
      // One draw in ten starts a transition and five in ten move the clock by 0 to 3 frames. The
      // rest change nothing, so the same moment is asked for again and a kept gain can be reused.
      const int what = pick(10);
      if (what == 0) {
        const float lengths[] = {0.0f, 0.05f, 0.5f, 2.0f};
        state.TransitionTo(pick(4), lengths[pick(4)], clock);
      } else if (what < 6) {
        clock += pick(4) * (1.0 / 60.0);
      }
      // Mostly the current time, sometimes an earlier one or no number at all.
      const double times[] = {clock, clock, clock, clock - 0.3, 0.0, std::nan("")};
      const double now = times[pick(6)];
      const int32_t group = pick(6);
      float expected = 1.0f;
      // Walks from the group up to the root and stops once the product is 0. For group 4 settled
      // in the last snapshot that is -30, -1, 0 and 2 dB, or -29 in all. Float products depend on
      // their order, so a bit-exact match needs GroupGain to multiply in this same order.
      for (int32_t g = group; g >= 0 && expected > 0.0f; g = state.groupParents[static_cast<std::size_t>(g)])
        expected *= DecibelsToGain(state.GroupDb(g, now));
      // Comparing bits also lets two equal NaN results match, which ordinary equality would not.
      ASSERT_EQ(std::bit_cast<uint32_t>(state.GroupGain(group, now)), std::bit_cast<uint32_t>(expected))
          << "step " << step << " group " << group << " at " << now;
    }
  }
}

TEST(AudioMixer, RefusesInconsistentDescriptions) {
  // The message is a piece of the expected error. It names the entry by index and, where it has
  // one, by name, so a long description can be searched quickly. Parents must come before their
  // children in the list, which also rules out cycles.
  struct Case {
    std::vector<AudioMixerGroupInfo> groups;
    std::vector<AudioMixerSnapshotInfo> snapshots;
    const char* message;
  };
  const Case cases[] = {
      {{}, {}, "m_groups: a mixer needs at least one group"},
      {{{"Master", "Other"}}, {}, "m_groups[0] \"Master\": the first group is the root and has no parent"},
      {{{"Master", ""}, {"Music", ""}}, {}, "m_groups[1] \"Music\": parent \"\" is not a group listed before it"},
      {{{"Master", ""}, {"Zap", "SFX"}, {"SFX", "Master"}},
       {},
       "m_groups[1] \"Zap\": parent \"SFX\" is not a group listed before it"},
      {{{"Master", ""}, {"Master", "Master"}}, {}, "m_groups[1]: a second group named \"Master\""},
      {{{"", ""}}, {}, "m_groups[0]: the group has no name"},
      {{{"Master", ""}}, {{"All", {{"Music", 0}}}}, "m_snapshots[0] \"All\": no group named \"Music\""},
      {{{"Master", ""}}, {{"All", {}}, {"All", {}}}, "m_snapshots[1]: a second snapshot named \"All\""},
      {{{"Master", ""}}, {{"Loud", {{"Master", 30}}}}, "m_snapshots[0] \"Loud\": volume of \"Master\" must be"},
      {{{"Master", ""}}, {{"Bad", {{"Master", NAN}}}}, "m_snapshots[0] \"Bad\": volume of \"Master\" must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string error;
    EXPECT_EQ(AudioMixer::Create(c.groups, c.snapshots, &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Like the audio content fixture, but the mixer files are written by each test, since the text
// itself is under test.
class MixerContent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/resources/Audio");
    Resources::SetContentRoot(dir_.path());
    Resources::Clear();
  }
  void TearDown() override {
    Resources::Clear();
    Resources::SetContentRoot("");
  }
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(dir_.path() + "/resources/" + path) << text;
  }
  testing_support::TempDir dir_;
};

TEST_F(MixerContent, LoadsTheDocumentedJsonForm) {
  Write("Audio/GameMixer.json", R"({"type": "Engine.AudioMixer", "fields": {
    "m_groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "SFX", "parent": "Master"}],
    "m_snapshots": [{"name": "All"}, {"name": "MusicOnly", "volumes": [{"group": "SFX", "volumeDb": -80}]}]}})");
  // Asset paths leave out the resources folder and the .json ending.
  auto mixer = Resources::LoadAsset<AudioMixer>("Audio/GameMixer");
  ASSERT_TRUE(mixer);
  EXPECT_EQ(Names(mixer->FindMatchingGroups("")), (std::vector<std::string>{"Master", "Music", "SFX"}));
  ASSERT_TRUE(mixer->FindSnapshot("MusicOnly"));
  mixer->FindSnapshot("MusicOnly")->TransitionTo(0);
  EXPECT_EQ(mixer->FindGroup("SFX")->Gain(0), 0.0f);

  AudioMixerSnapshotRef ref{AssetRef<AudioMixer>(mixer), "All"};
  // A reference holds the mixer and a name, and must resolve to the same snapshot a direct search
  // finds.
  EXPECT_EQ(ref.get(), mixer->FindSnapshot("All"));
  AudioMixerGroupRef groupRef{AssetRef<AudioMixer>(mixer), "Music"};
  EXPECT_EQ(groupRef.get(), mixer->FindGroup("Music"));
}

TEST_F(MixerContent, BadJsonIsRefusedWithTheFileAndTheField) {
  Write("Audio/Broken.json", R"({"type": "Engine.AudioMixer", "fields": {
    "m_groups": [{"name": "Master"}, {"name": "Music", "parent": "Mastr"}]}})");
  LogCapture log;
  // A refused description yields a null asset. The log has to carry both the file and the entry,
  // because the caller gets no error text.
  EXPECT_EQ(Resources::LoadAsset<AudioMixer>("Audio/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Broken.json")) << log.Dump();
  EXPECT_TRUE(log.Contains("m_groups[1] \"Music\": parent \"Mastr\"")) << log.Dump();
}

}  // namespace
}  // namespace engine
