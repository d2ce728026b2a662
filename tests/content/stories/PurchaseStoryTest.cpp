// Buying through the upgrade buttons of the real HUD: each track's price and level
// labels, the greyed overlay and first-time hint, the purchase itself (money taken,
// level raised, every button refreshed), the press effect, and for the hospital
// size the next treatment room opening with its effect and its doctor on duty.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Upgrade.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "tests/content/stories/StoryScene.hpp"

namespace stories {
namespace {

// A float as the HUD writes it: general format, at most 7 significant digits.
std::string General(float value) {
  // The longest text this format gives a finite float has 13 characters, as in -1.234567e+38, so
  // 32 bytes leave ample room.
  char text[32];
  // %g drops trailing zeros, so 3.0f gives "3". Seven digits also hide the error of widening to
  // double: 1.1f becomes 1.10000002..., yet prints as "1.1".
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// The name goes only into failure traces; the type selects the button, price and level under test.
struct Track {
  UpgradeManager::UpgradeType type;
  const char* name;
};

// Expected labels are computed from the live UpgradeManager, so these tests follow the economy's
// tuning instead of fixing its prices and benefits.
class Purchase : public StoryScene {
 protected:
  // Two tracks show their current benefit, while PRICE shows its bare level number: at level 2 its
  // button reads "Level: 2" whatever the benefit is.
  std::string LevelLabelOf(UpgradeType type) {
    switch (type) {
      case UpgradeType::HOSPITAL_SIZE:
        return "Size: " + General(Upgrades().GetBenefit(type, false));
      case UpgradeType::PRICE:
        return "Level: " + std::to_string(Upgrades().GetLevel(type));
      case UpgradeType::SPEED:
        return "x" + General(Upgrades().GetBenefit(type, false));
    }
    // Reached only by a value outside the three cases; the empty label then fails the caller's
    // comparison.
    return {};
  }

  // Labels, overlay and hint of one button against the economy as it stands.
  void ExpectButtonShows(UpgradeType type, bool affordable) {
    // The caller states whether the track is affordable, so the overlay is checked against the
    // test's own arithmetic and not against the manager's answer. This does not fit a track at its
    // cap, whose labels read MAX.
    engine::SceneObject& button = *ButtonOf(type).sceneObject();
    EXPECT_EQ(TextAt(button, "Cost"), "$" + std::to_string(Upgrades().GetCost(type)));
    EXPECT_EQ(TextAt(button, "Level"), LevelLabelOf(type));
    EXPECT_EQ(ObjectAt(button, "GreyedOut").activeSelf(), !affordable);
    // The hint needs both conditions: it goes away for good once level 2 is reached, even with
    // enough money for the next level.
    EXPECT_EQ(ObjectAt(button, "Hint").activeSelf(), affordable && Upgrades().GetLevel(type) == 1);
  }
};

constexpr Track kTracks[] = {
    {UpgradeManager::UpgradeType::HOSPITAL_SIZE, "hospital size"},
    {UpgradeManager::UpgradeType::PRICE, "price"},
    {UpgradeManager::UpgradeType::SPEED, "speed"},
};

TEST_F(Purchase, EachTrackIsBoughtThroughItsButtonOnlyWhenItCanBePaid) {
  for (const Track& track : kTracks) {
    SCOPED_TRACE(track.name);
    // Start leaves the settings store as it is, so without this reset before it the levels bought
    // in the previous pass would carry over and the level 1 check below would fail.
    engine::SettingsStore::Instance().ResetForTests();
    Start();
    ASSERT_EQ(Upgrades().GetLevel(track.type), 1) << "the default level";
    engine::SceneObject& button = *ButtonOf(track.type).sceneObject();
    // Read once at level 1 and used on both sides of the limit: if the cost were 100, a press at
    // 99 must change nothing and a press at 100 must leave 0.
    const int64_t cost = Upgrades().GetCost(track.type);
    ASSERT_GT(cost, 0);

    // One short of the price: greyed, no hint, and a press does nothing.
    SetMoney(cost - 1);
    // No frame runs between SetMoney and this check, so the button has to refresh as soon as the
    // balance changes.
    ExpectButtonShows(track.type, false);
    // Click only queues a tap; the Step after it runs the frame in which the button receives it.
    Click(button);
    Step();
    EXPECT_EQ(Upgrades().GetLevel(track.type), 1);
    EXPECT_EQ(Money(), cost - 1);

    // Exactly the price: usable, with the first-time hint at level 1.
    SetMoney(cost);
    ExpectButtonShows(track.type, true);
    // Counted just before the press, so that the one extra child afterwards can be put down to the
    // effect.
    const std::size_t childrenBefore = button.childCount();
    Click(button);
    Step();
    EXPECT_EQ(Upgrades().GetLevel(track.type), 2);
    // The new level must be in the settings store as well as in the manager, under the key a later
    // start would load.
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt(UpgradeManager::LevelKey(track.type)), 2);
    EXPECT_EQ(Money(), 0);
    // The balance is now 0, so all three buttons must be greyed, including the two that were not
    // pressed. The bought track is checked here too, with its level 2 labels.
    for (const Track& other : kTracks) {
      SCOPED_TRACE(other.name);
      ExpectButtonShows(other.type, false);
    }
    EXPECT_EQ(button.childCount(), childrenBefore + 1) << "the press effect";

    PLAudio::AudioManager* audio = PLCore::Bootstrap::Instance()->GetAudioManager();
    engine::AudioSource* mainChannel = audio->GetChannelAudioSource(ProjectAudioChannels::CHANNEL_MAIN);
    ASSERT_NE(mainChannel, nullptr);
    // Compares pointers: the channel must hold the very clip of the sound list's Pop entry.
    EXPECT_EQ(mainChannel->clip().get(), audio->GetAudioSoundList()->Pop.audioClip.get()) << "the purchase sound";

    // A little over the second the effect lasts, so its removal does not hang on the exact frame.
    StepSeconds(1.1f);
    EXPECT_EQ(button.childCount(), childrenBefore) << "the press effect lasts a second";
    EXPECT_EQ(ErrorCount(), 0) << Errors();
  }
}

TEST_F(Purchase, ANewRoomOpensWithItsEffectAndItsDoctorGoesOnDuty) {
  Start();
  Hospital* hospital = world().FindFirstObjectOfType<Hospital>();
  ASSERT_NE(hospital, nullptr);
  ASSERT_GE(hospital->rooms().size(), 3u);
  // The explicit return type makes the lambda hand out a reference to the room itself; a deduced
  // one would ask for a copy.
  auto room = [&](std::size_t i) -> engine::SceneObject& { return *hospital->rooms()[i].get(); };
  auto puff = [&](std::size_t i) { return room(i).GetComponent<Upgrade>()->vfx(); };
  EXPECT_TRUE(room(0).activeSelf());
  EXPECT_FALSE(puff(0)->activeSelf()) << "a room open at start appears silently";
  EXPECT_FALSE(room(1).activeSelf());
  EXPECT_FALSE(room(2).activeSelf());

  // Room 0 is open from the start and has no entry, so the doctor of room n is at index n - 1:
  // room 1 brings the first specialty, room 2 the second.
  const Doctor::Specialty order[] = {Doctor::Specialty::HULKINGS_DISEASE, Doctor::Specialty::LOW_POWER};
  for (std::size_t opened = 1; opened <= 2; ++opened) {
    SCOPED_TRACE(testing::Message() << "room " << opened);
    // The price is read again on each pass, because the previous purchase raised the level.
    SetMoney(Upgrades().GetCost(UpgradeType::HOSPITAL_SIZE));
    Click(*ButtonOf(UpgradeType::HOSPITAL_SIZE).sceneObject());
    Step();
    EXPECT_TRUE(room(opened).activeSelf());
    EXPECT_TRUE(puff(opened)->activeInHierarchy()) << "the opening effect";
    // With exactly three rooms, the last pass has opened + 1 == 3 and there is no further room to
    // look at.
    if (opened + 1 < hospital->rooms().size()) {
      EXPECT_FALSE(room(opened + 1).activeSelf());
    }
    // The room is checked after one frame, but the doctor list only after this second one.
    Step();
    const std::vector<Doctor*> doctors = HospitalManager::RegisteredInstance()->GetDoctors();
    // One doctor per open room: two after the first purchase, three after the second. The
    // assertion also keeps back() below from being called on an empty list.
    ASSERT_EQ(doctors.size(), opened + 1);
    EXPECT_EQ(doctors.back()->speciality(), order[opened - 1]);
    EXPECT_EQ(doctors.back(), room(opened).GetComponent<Upgrade>()->doctor());
  }
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(Purchase, ATrackAtItsCapShowsMaxAndCannotBeBought) {
  // The caps are written out here, and the IsAtLevelCap assertion ties them to the game: if a cap
  // is raised, that line fails first. PRICE is not covered.
  const struct {
    UpgradeType type;
    int32_t cap;
  } capped[] = {{UpgradeType::HOSPITAL_SIZE, 9}, {UpgradeType::SPEED, 60}};
  for (const auto& row : capped) {
    SCOPED_TRACE(UpgradeManager::LevelKey(row.type));
    engine::SettingsStore::Instance().ResetForTests();
    // This must stand between the reset, which would wipe it, and Start, so that the game comes up
    // with the track already at its cap.
    engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(row.type), row.cap);
    Start();
    ASSERT_TRUE(Upgrades().IsAtLevelCap(row.type));
    // With this much money the greyed overlay is meant to come from the cap and not from a short
    // balance.
    SetMoney(1'000'000'000);
    engine::SceneObject& button = *ButtonOf(row.type).sceneObject();
    EXPECT_EQ(TextAt(button, "Cost"), "MAX");
    EXPECT_EQ(TextAt(button, "Level"), "MAX");
    EXPECT_TRUE(ObjectAt(button, "GreyedOut").activeSelf());
    Click(button);
    Step();
    // Level and balance are both checked, since a press that took the money without raising the
    // level would pass the first check alone.
    EXPECT_EQ(Upgrades().GetLevel(row.type), row.cap);
    EXPECT_EQ(Money(), 1'000'000'000);
  }
}

}  // namespace
}  // namespace stories
