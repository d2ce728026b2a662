#pragma once
// The real game scene for stories that play it: loaded headless from the game's
// content on a portrait screen of the reference size, with every log entry captured.
// The settings store is in memory unless a story opens it on disk (UseStoreOnDisk),
// so a restart can be played as the app being closed and started again.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Text.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "tests/content/stories/ExitWitness.hpp"
#include "tests/content/stories/RecordingHaptics.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestWorld.hpp"

class UpgradeButton;

namespace stories {

class StoryScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;
  using UpgradeType = UpgradeManager::UpgradeType;

  StoryScene();
  ~StoryScene() override;

  // Keeps the settings in a store file from here on, as an installed app does.
  void UseStoreOnDisk();
  // The app starts: a fresh world loads the scene and runs its first frame. A
  // recording haptics back end and an exit witness are put in place.
  void Start();
  // The app quits: the world goes, and a store on disk is closed and read back in
  // from its file, so only what was written survives.
  void Quit();

  engine::World& world() { return world_->world(); }
  void Step(int frames = 1) { world_->Step(frames); }
  void Step(int frames, float dt) { world_->Step(frames, dt); }
  void StepSeconds(float seconds) { world_->StepSeconds(seconds); }
  double Time() { return world().clock().time; }

  // A press and release at the middle of a UI element, delivered next frame.
  void Click(engine::SceneObject& element);
  // A press and release in the middle of the screen, on the touch area behind the HUD.
  void TapScreen();

  UpgradeButton& ButtonOf(UpgradeType type);
  // The text of a label under `parent` at `path`.
  std::string TextAt(engine::SceneObject& parent, std::string_view path);
  engine::SceneObject& ObjectAt(engine::SceneObject& parent, std::string_view path);
  engine::SceneObject& Named(std::string_view name);
  // The root of the gameplay screen's HUD.
  engine::SceneObject& Hud();

  static int64_t Money();
  // Sets the balance (broadcast like every change).
  static void SetMoney(int64_t money);
  static UpgradeManager& Upgrades();

  std::string Errors() const { return log_.Dump(engine::LogLevel::Warning); }
  int ErrorCount() const { return log_.Count(engine::LogLevel::Error); }

  // The wall clock the game reads: this plus the game time of the current run, in
  // milliseconds; a Quit adds the run's time. A story moves it to play time away.
  int64_t wallClockBase_ = 1'800'000'000'000;

  engine::LogCapture log_;
  engine::ScriptedInput* input_ = nullptr;
  ExitWitness* exitWitness_ = nullptr;
  // Every vibration since the last Start.
  std::vector<Pulse> pulses_;

 private:
  std::string previousRoot_;
  std::unique_ptr<testing_support::TempDir> storeDir_;
  std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace stories
