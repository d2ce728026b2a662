/*
 * Runs the game's main scene in a test world and draws it through OpenGL into an offscreen
 * surface, so that tests can examine the pixels. SetUp opens the surface, Start builds the world
 * and Draw takes a picture, so Start has to come before Draw and before any lookup in the scene.
 * Saved levels reach the game through the shared settings store and therefore have to be written
 * before Start. The remaining helpers turn scene objects into screen areas and expected colours,
 * which Count checks against the picture with tests such as Near and SameHue.
 */
#include "tests/content/render/RenderedGame.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/game/flow/GameScreen.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/Upgrade.hpp"

namespace render_tests {

// The old content root is read in the initialiser, before the body replaces it, so the destructor
// can put it back for later tests in the same process.
RenderedGame::RenderedGame() : previousRoot_(engine::Resources::ContentRoot()) {
  engine::SettingsStore::Instance().ResetForTests();
  engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  engine::Resources::Clear();
  engine::Screen::SetSize(kWidth, kHeight);
}

RenderedGame::~RenderedGame() {
  // The renderer belongs to the world but points at the surface's device, so it lets go before
  // either is destroyed. There is no world if the test was skipped or never called Start.
  if (world_) world().GetSystem<engine::FrameRenderer>().SetDevice(nullptr);
  world_.reset();
  surface_.reset();
  engine::SettingsStore::Instance().ResetForTests();
  engine::Resources::Clear();
  engine::Resources::SetContentRoot(previousRoot_);
}

void RenderedGame::SetUp() {
  engine::gl::OffscreenOptions options;
  options.width = kWidth;
  options.height = kHeight;
  std::string error;
  surface_ = engine::gl::OpenOffscreen(options, &error);
  // Skipping in SetUp also keeps the test body from running, so Draw can rely on having a surface.
  if (!surface_) GTEST_SKIP() << "no OpenGL context: " << error;
}

void RenderedGame::SetHospitalSizeLevel(int32_t level) {
  engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::HOSPITAL_SIZE), level);
}

// Can be called again within a test to restart the game. The settings store is not cleared here,
// so a test that wants a fresh second start has to reset it first.
void RenderedGame::Start(float seconds) {
  // The old world goes first: a world being destroyed leaves no world current.
  world_.reset();
  world_ = std::make_unique<testing_support::TestWorld>();
  std::string error;
  ASSERT_NE(engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error), nullptr) << error;
  world_->StepSeconds(seconds);
}

// The result refers to the one picture_ buffer, which the next Draw overwrites. A test comparing
// two frames must copy the first. The device is attached only for the length of the call.
const engine::RgbaImage& RenderedGame::Draw() {
  auto& renderer = world().GetSystem<engine::FrameRenderer>();
  renderer.SetDevice(&surface_->device());
  renderer.Render();
  EXPECT_TRUE(surface_->device().ReadPixels(picture_));
  renderer.SetDevice(nullptr);
  return picture_;
}

engine::SceneObject& RenderedGame::Hud() {
  GameScreen* screen = world().FindFirstObjectOfType<GameScreen>();
  // A reference cannot express "not found", so a missing screen throws, which gtest reports as a
  // failure of the test.
  if (!screen) throw std::runtime_error("no gameplay screen");
  return *screen->sceneObject();
}

engine::Text& RenderedGame::Label(std::string_view path) {
  engine::SceneObject* found = Hud().Find(path);
  engine::Text* text = found ? found->GetComponent<engine::Text>() : nullptr;
  if (!text) throw std::runtime_error("no label at " + std::string(path));
  return *text;
}

// Climbs from the label towards the root, looking at each parent for an active "GreyedOut"
// overlay. Here branch is the child of o that holds the label, so comparing sibling indices tells
// whether the overlay is drawn over it. The first active overlay ends the search, whether or not
// it tints the label.
engine::Color RenderedGame::ExpectedColourOf(const engine::Text& label) {
  engine::Color c = label.displayColor();
  engine::SceneObject* branch = label.sceneObject();
  for (engine::SceneObject* o = branch->parent(); o; branch = o, o = o->parent()) {
    engine::SceneObject* overlay = o->Find("GreyedOut");
    if (!overlay || !overlay->activeInHierarchy()) continue;
    // An overlay drawn before the label (under it) leaves the label's colour as it is.
    if (overlay->transform()->GetSiblingIndex() < branch->transform()->GetSiblingIndex()) break;
    if (auto* shade = overlay->GetComponent<engine::Image>()) {
      const engine::Color s = shade->color();
      // Ordinary alpha blending: a white label under a black overlay of alpha 0.6 is expected at
      // 0.4 in each channel.
      c = {c.r * (1 - s.a) + s.r * s.a, c.g * (1 - s.a) + s.g * s.a, c.b * (1 - s.a) + s.b * s.a, 1};
    }
    break;
  }
  return c;
}

// The area is cut to the picture, with the right and top ends exclusive: x = -3.5 and width 10
// give columns 0 to 5. An area wholly outside gives 0.
int RenderedGame::Count(const engine::RgbaImage& picture, engine::Rect area, const std::function<bool(Pixel)>& test) {
  const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
  const int x1 = std::min(picture.width, static_cast<int>(area.x + area.width));
  const int y1 = std::min(picture.height, static_cast<int>(area.y + area.height));
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (test(picture.AtScreen(x, y))) ++n;
  return n;
}

engine::Rect RenderedGame::AreaOf(const engine::SceneObject& object) {
  auto* rect = dynamic_cast<engine::RectTransform*>(object.transform());
  // An object without a RectTransform yields an empty area, in which Count finds nothing.
  return rect ? rect->screenRect() : engine::Rect{};
}

// Rooms that are not open are inactive and left out, as are open ones without an Upgrade or a
// doctor, so the size of the list can be compared with the number of rooms expected.
std::vector<Doctor*> RenderedGame::OpenRoomDoctors() {
  std::vector<Doctor*> doctors;
  for (Hospital* hospital : world().FindObjectsOfType<Hospital>())
    for (const auto& room : hospital->rooms())
      if (engine::SceneObject* r = room.get(); r && r->activeInHierarchy())
        if (auto* upgrade = r->GetComponent<Upgrade>(); upgrade && upgrade->doctor())
          doctors.push_back(upgrade->doctor());
  return doctors;
}

// A square centred on the coat object's projected position; a halfSize of 14 gives 28 by 28
// pixels. Without a coat or camera it is empty.
engine::Rect RenderedGame::AreaAroundCoat(const Doctor& doctor, float halfSize) {
  auto* coat = doctor.sceneObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  engine::Camera* camera = world().FindFirstObjectOfType<engine::Camera>();
  if (!coat || !camera) return {};
  const engine::Vec3 at = camera->WorldToScreenPoint(coat->sceneObject()->transform()->position());
  return {at.x - halfSize, at.y - halfSize, 2 * halfSize, 2 * halfSize};
}

// Each channel must match on its own, limits included: 0.79 becomes 201, so a tolerance of 40
// accepts 161 to 241.
bool Near(Pixel p, engine::Color c, int tolerance) {
  const float want[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (std::abs(static_cast<int>(p[i]) - static_cast<int>(std::lround(want[i] * 255))) > tolerance) return false;
  return true;
}

// Dividing both colours by their strongest channel removes brightness, so a coat matches in light
// or shade: pixel (100, 50, 0) and colour (0.8, 0.4, 0) both become (1, 0.5, 0).
bool SameHue(Pixel p, engine::Color c, float tolerance) {
  const float top = std::max({p[0], p[1], p[2]}) / 255.0f;
  const float want = std::max({c.r, c.g, c.b});
  // Very dark pixels, with a strongest channel of 38 or less, have no dependable hue; rejecting
  // them and a black reference also prevents division by zero.
  if (top < 0.15f || want <= 0) return false;
  const float got[3] = {p[0] / 255.0f / top, p[1] / 255.0f / top, p[2] / 255.0f / top};
  const float ref[3] = {c.r / want, c.g / want, c.b / want};
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - ref[i]) > tolerance) return false;
  return true;
}

}  // namespace render_tests
