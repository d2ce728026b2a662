/*
 * Runs the real Main scene in a test world and gives stories the means to press, read and restart
 * it. The constructor and destructor reset the settings store and swap the content root, which
 * outlive any one world. Start builds a fresh world on whatever the store then holds, so saved
 * levels or UseStoreOnDisk come before it. Quit ends that world, and Start must follow before the
 * scene is used again. Lookups of required objects record a failure and throw.
 */
#include "tests/content/stories/StoryScene.hpp"

#include <stdexcept>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/WallClock.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/framework/audio/HapticsManager.hpp"
#include "src/game/flow/GameScreen.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"

namespace stories {

StoryScene::StoryScene() : previousRoot_(engine::Resources::ContentRoot()) {
  engine::SettingsStore::Instance().ResetForTests();
  engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  engine::Resources::Clear();
  engine::Screen::SetSize(kWidth, kHeight);
}

StoryScene::~StoryScene() {
  // The world goes first, so that it is torn down while its content and settings are still in
  // place.
  world_.reset();
  engine::SettingsStore::Instance().ResetForTests();
  engine::Resources::Clear();
  engine::Resources::SetContentRoot(previousRoot_);
}

void StoryScene::UseStoreOnDisk() {
  storeDir_ = std::make_unique<testing_support::TempDir>();
  std::string error;
  ASSERT_TRUE(engine::SettingsStore::Instance().Open(storeDir_->path(), &error)) << error;
}

void StoryScene::Start() {
  // Dropped explicitly, because the assignment below would build the new world before destroying
  // the old one.
  world_.reset();
  pulses_.clear();
  world_ = std::make_unique<testing_support::TestWorld>();
  input_ = &engine::ScriptedInput::Install(world());
  // Wall time in milliseconds is the base plus the world's own seconds. Quit adds the finished
  // world's time to the base, so after 90 s of play the next world starts 90000 ms later. A Start
  // without Quit goes back to the old base.
  engine::platform::SetWallClock(
      [this] { return wallClockBase_ + static_cast<int64_t>(world().clock().time * 1000.0); });
  std::string error;
  ASSERT_NE(engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error), nullptr) << error;
  ASSERT_NE(PLCore::Bootstrap::Instance(), nullptr);
  PLHaptics::Haptics::HapticsManager* haptics = PLCore::Bootstrap::Instance()->GetHapticsManager();
  ASSERT_NE(haptics, nullptr);
  // Replaces the back end once the scene has loaded, as the manager is reached through its
  // Bootstrap. Pulses go to this fixture's pulses_.
  haptics->Initialise(std::make_unique<RecordingHaptics>(&pulses_));
  exitWitness_ = Named("Hospital exit").AddComponent<ExitWitness>();
  Step();
}

void StoryScene::Quit() {
  world().SendApplicationQuit();
  // Must come before the reset, while the world's clock can still be read.
  wallClockBase_ += static_cast<int64_t>(world().clock().time * 1000.0);
  world_.reset();
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  // Without a store on disk, the settings stay in memory as they are and the next Start picks them
  // up.
  if (!storeDir_) return;
  store.Close();
  // Nothing kept in memory: the next start sees only what reached the file.
  store.ResetForTests();
  std::string error;
  ASSERT_TRUE(store.Open(storeDir_->path(), &error)) << error;
}

void StoryScene::Click(engine::SceneObject& element) {
  auto* rect = dynamic_cast<engine::RectTransform*>(element.transform());
  ASSERT_NE(rect, nullptr) << element.Path();
  engine::Rect r = rect->screenRect();
  ASSERT_GT(r.width, 0) << element.Path();
  // The tap is only queued; callers need a Step before they look for its result.
  input_->Tap(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

void StoryScene::TapScreen() { input_->Tap(kWidth * 0.5f, kHeight * 0.5f); }

UpgradeButton& StoryScene::ButtonOf(UpgradeType type) {
  for (UpgradeButton* button : world().FindObjectsOfType<UpgradeButton>())
    if (button->Type() == type) return *button;
  ADD_FAILURE() << "no upgrade button for track " << static_cast<int>(type);
  // The return type is a reference, so with no button to return the only way out is to throw,
  // which ends the test.
  throw std::runtime_error("no upgrade button");
}

engine::SceneObject& StoryScene::ObjectAt(engine::SceneObject& parent, std::string_view path) {
  engine::SceneObject* found = parent.Find(path);
  if (!found) {
    ADD_FAILURE() << "no " << path << " under " << parent.Path();
    throw std::runtime_error("missing object");
  }
  return *found;
}

// A missing object throws in ObjectAt, but an object without a Text only records a failure and
// gives an empty string, so the test goes on.
std::string StoryScene::TextAt(engine::SceneObject& parent, std::string_view path) {
  engine::Text* text = ObjectAt(parent, path).GetComponent<engine::Text>();
  if (!text) {
    ADD_FAILURE() << "no label at " << path << " under " << parent.Path();
    return {};
  }
  return text->text();
}

engine::SceneObject& StoryScene::Named(std::string_view name) {
  engine::SceneObject* found = world().FindObject(name);
  if (!found) {
    ADD_FAILURE() << "no object named " << name;
    throw std::runtime_error("missing object");
  }
  return *found;
}

engine::SceneObject& StoryScene::Hud() {
  GameScreen* screen = world().FindFirstObjectOfType<GameScreen>();
  if (!screen) {
    ADD_FAILURE() << "no gameplay screen";
    throw std::runtime_error("missing gameplay screen");
  }
  return *screen->sceneObject();
}

int64_t StoryScene::Money() { return PLGameplay::SimpleBank::Instance()->Money(); }

// Overrides the balance outright, so money set this way is neither a payment nor a reward.
void StoryScene::SetMoney(int64_t money) { PLGameplay::SimpleBank::Instance()->OverrideMoney(money); }

UpgradeManager& StoryScene::Upgrades() { return *UpgradeManager::Instance(); }

}  // namespace stories
