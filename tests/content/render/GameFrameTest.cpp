// The game as a player sees it at a few points of the story, drawn through OpenGL
// at a phone's size: something is drawn, the HUD's labels show in their colours,
// every open room's doctor wears its specialty's colour, standing characters cast a
// shadow on the floor, and the big hospital looks different from the small one.
// Properties, not golden pictures: drivers differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/content/ContentOverrides.hpp"
#include "engine/core/World.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "src/game/hospital/HospitalRoster.hpp"
#include "src/game/hospital/Patient.hpp"
#include "tests/content/render/RenderedGame.hpp"

namespace render_tests {
namespace {

// Upgrade levels of the stories: rooms = level (one per hospital-size level).
constexpr int32_t kThreeRooms = 3;
constexpr int32_t kBigHospitalAllRooms = 9;
constexpr float kSettle = 6.0f;

const char* const kHudLabels[] = {
    "Bank/Money",
    "XPBar/Level",
    "XPBar/NextLevel",
    "UpgradeButtons/Rooms Button/Title",
    "UpgradeButtons/Rooms Button/Level",
    "UpgradeButtons/Rooms Button/Cost",
    "UpgradeButtons/Price Button/Title",
    "UpgradeButtons/Price Button/Level",
    "UpgradeButtons/Price Button/Cost",
    "UpgradeButtons/Speed Button/Title",
    "UpgradeButtons/Speed Button/Level",
    "UpgradeButtons/Speed Button/Cost",
    "Speedometre/Min",
    "Speedometre/Max",
    // The first purchase is affordable from the start: its button shows the hint.
    "UpgradeButtons/Price Button/Hint/Text",
};

class GameFrameTest : public RenderedGame {
 protected:
  // The band between the HUD's top and bottom rows, where the hospital is seen.
  static engine::Rect World() { return {0, kHeight * 0.3f, kWidth, kHeight * 0.45f}; }

  // The label shows its text in its colour: some pixels of it, but not a filled block.
  void ExpectReadable(const engine::RgbaImage& frame, const char* path) {
    engine::Text& label = Label(path);
    EXPECT_FALSE(label.text().empty()) << path;
    const engine::Rect area = AreaOf(*label.sceneObject());
    const engine::Color colour = ExpectedColourOf(label);
    const int inked = Count(frame, area, [&](Pixel p) { return Near(p, colour, 40); });
    EXPECT_GE(inked, 12) << path << " \"" << label.text() << "\" has no pixels of its colour";
    EXPECT_LT(inked, area.width * area.height * 0.6f) << path;
  }

  void ExpectEveryDoctorInItsColour(const engine::RgbaImage& frame, size_t rooms) {
    const std::vector<Doctor*> doctors = OpenRoomDoctors();
    ASSERT_EQ(doctors.size(), rooms);
    for (Doctor* doctor : doctors) {
      const engine::Rect area = AreaAroundCoat(*doctor, 14);
      const engine::Color coat = HospitalRoster::ColourOf(doctor->speciality());
      EXPECT_GE(Count(frame, area, [&](Pixel p) { return SameHue(p, coat, 0.2f); }), 8)
          << doctor->sceneObject()->Path() << " around (" << area.x << ", " << area.y << ")";
    }
  }
};

TEST_F(GameFrameTest, AFreshStartShowsTheHospitalAndEveryHudLabelInItsColour) {
  Start(kSettle);
  const engine::RgbaImage& frame = Draw();

  std::set<uint32_t> colours;
  Count(frame, {0, 0, kWidth, kHeight}, [&](Pixel p) {
    colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    return false;
  });
  EXPECT_GT(colours.size(), 100u) << "the frame looks blank";

  for (const char* path : kHudLabels) ExpectReadable(frame, path);
  ExpectEveryDoctorInItsColour(frame, 1);
}

// The same frame drawn with and without the blob shadows: around the feet of the
// doctor and of the patient waiting at the front of the line the floor is darker
// with them, and nowhere in the picture does a shadow make anything lighter.
TEST_F(GameFrameTest, StandingCharactersCastAShadowDarkerThanTheFloor) {
  // At a walking speed of 1.75 the line is still open after the settling time; at
  // the content's quicker pace it has closed up, and the patient behind, nearer the
  // camera, covers the front patient's feet.
  std::vector<engine::FieldOverride> slow(1);
  std::string error;
  ASSERT_TRUE(engine::ContentOverrides::Parse(
      R"(UpgradeManager.UpgradeManager.m_speedSettings.benefit={"startingValue": 1.5, "multiplier": 0.25})", slow[0],
      error));
  engine::ContentOverrides::Install(slow);
  Start(kSettle);
  engine::ContentOverrides::Clear();
  std::vector<engine::SceneObject*> standing;
  for (Doctor* doctor : OpenRoomDoctors()) standing.push_back(doctor->sceneObject());
  Patient* front = nullptr;
  for (Patient* patient : world().FindObjectsOfType<Patient>())
    if (patient->queuing() && !patient->moving() &&
        (!front || patient->transform()->position().z > front->transform()->position().z))
      front = patient;
  ASSERT_NE(front, nullptr) << "nobody waits in line";
  standing.push_back(front->sceneObject());
  // The world alone: the first-time hint lies over the front of the line.
  for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>()) canvas->SetEnabled(false);

  const engine::RgbaImage shaded = Draw();
  for (engine::BlobShadow* shadow : world().FindObjectsOfType<engine::BlobShadow>()) shadow->SetEnabled(false);
  const engine::RgbaImage& plain = Draw();

  auto brightness = [](Pixel p) { return p[0] + p[1] + p[2]; };
  int lighter = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (brightness(shaded.AtScreen(x, y)) > brightness(plain.AtScreen(x, y)) + 6) ++lighter;
  EXPECT_EQ(lighter, 0);

  engine::Camera* camera = world().FindFirstObjectOfType<engine::Camera>();
  for (engine::SceneObject* character : standing) {
    const engine::Vec3 feet = camera->WorldToScreenPoint(character->transform()->position());
    int darker = 0;
    for (int y = static_cast<int>(feet.y) - 12; y <= static_cast<int>(feet.y) + 12; ++y)
      for (int x = static_cast<int>(feet.x) - 12; x <= static_cast<int>(feet.x) + 12; ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
            brightness(shaded.AtScreen(x, y)) + 18 < brightness(plain.AtScreen(x, y)))
          ++darker;
    EXPECT_GE(darker, 6) << character->Path() << " casts no visible shadow at " << feet.x << ", " << feet.y;
  }
}

// The HUD's panels and buttons have rounded corners: a pixel just inside a top
// corner of the rectangle shows the scene as it is without the HUD, while one just
// inside the middle of the left edge is the panel's. Each track's icon lies inside
// its button and is drawn (white), and the coin beside the balance is gold.
TEST_F(GameFrameTest, HudPanelsHaveRoundedCornersAndButtonsShowTheirIcons) {
  Start(kSettle);
  const engine::RgbaImage withHud = Draw();
  for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>()) canvas->SetEnabled(false);
  const engine::RgbaImage& scene = Draw();
  auto differs = [&](int x, int y) {
    const Pixel a = withHud.AtScreen(x, y), b = scene.AtScreen(x, y);
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  const char* const panels[] = {"Bank", "XPBar/Background", "Speedometre", "UpgradeButtons/Rooms Button",
                                "UpgradeButtons/Price Button", "UpgradeButtons/Speed Button"};
  for (const char* path : panels) {
    const engine::Rect r = AreaOf(*Hud().transform()->Find(path)->sceneObject());
    const int left = static_cast<int>(r.x) + 2, right = static_cast<int>(r.xMax()) - 3;
    const int top = static_cast<int>(r.yMax()) - 3;
    EXPECT_LE(differs(left, top), 12) << path << ": the top-left corner is square";
    EXPECT_LE(differs(right, top), 12) << path << ": the top-right corner is square";
    EXPECT_GE(differs(left + 1, static_cast<int>(r.y + r.height / 2)), 40) << path << ": no panel at its left edge";
  }

  for (const char* button : {"Rooms Button", "Price Button", "Speed Button"}) {
    const std::string base = std::string("UpgradeButtons/") + button;
    const engine::Rect outer = AreaOf(*Hud().transform()->Find(base)->sceneObject());
    const engine::Rect icon = AreaOf(*Hud().transform()->Find(base + "/Icon")->sceneObject());
    EXPECT_TRUE(icon.x >= outer.x && icon.y >= outer.y && icon.xMax() <= outer.xMax() && icon.yMax() <= outer.yMax())
        << base << ": the icon leaves its button";
    EXPECT_GE(Count(withHud, icon, [](Pixel p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }), 30)
        << base << ": no icon drawn";
  }
  const engine::Rect coin = AreaOf(*Hud().transform()->Find("Bank/Coin")->sceneObject());
  EXPECT_GE(Count(withHud, coin, [](Pixel p) { return Near(p, {1.0f, 0.79f, 0.24f, 1}, 40); }), 30) << "no gold coin";
}

TEST_F(GameFrameTest, SeveralOpenRoomsEachShowTheirDoctorInItsSpecialtyColour) {
  SetHospitalSizeLevel(kThreeRooms);
  Start(kSettle);
  const engine::RgbaImage& frame = Draw();
  ExpectEveryDoctorInItsColour(frame, 3);
  // The three specialties' coats are three different colours in the picture.
  std::set<int> specialties;
  for (Doctor* doctor : OpenRoomDoctors()) specialties.insert(static_cast<int>(doctor->speciality()));
  EXPECT_EQ(specialties.size(), 3u);
}

TEST_F(GameFrameTest, TheBigHospitalLooksDifferentFromTheSmallOneAndShowsAllItsDoctors) {
  Start(kSettle);
  const engine::RgbaImage small = Draw();

  engine::SettingsStore::Instance().ResetForTests();
  SetHospitalSizeLevel(kBigHospitalAllRooms);
  Start(kSettle);
  const engine::RgbaImage& big = Draw();
  ASSERT_EQ(small.pixels.size(), big.pixels.size());

  const engine::Rect band = World();
  int differing = 0, total = 0;
  for (int y = static_cast<int>(band.y); y < static_cast<int>(band.yMax()); ++y)
    for (int x = 0; x < kWidth; ++x, ++total) {
      const Pixel a = small.AtScreen(x, y), b = big.AtScreen(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++differing;
    }
  EXPECT_GT(differing, total / 10) << "the big hospital's frame is nearly the small one's";
  ExpectEveryDoctorInItsColour(big, 9);
  // The hospital-size track at its cap: "MAX" instead of a price, greyed out.
  EXPECT_EQ(Label("UpgradeButtons/Rooms Button/Cost").text(), "MAX");
  ExpectReadable(big, "UpgradeButtons/Rooms Button/Cost");
  ExpectReadable(big, "UpgradeButtons/Rooms Button/Level");
}

}  // namespace
}  // namespace render_tests
