#pragma once
// The real game scene, loaded headless from the game's content with an in-memory
// settings store and a portrait screen of the reference size. Every log entry is
// captured, so a test can demand that nothing went wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace game_content {

class MainScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  MainScene() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
    engine::Resources::Clear();
    engine::Screen::SetSize(kWidth, kHeight);
  }
  ~MainScene() override {
    world_.reset();
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(previousRoot_);
  }

  // A start of the game in a fresh world over the same settings store, as after a
  // restart of the app; the first frame has run when it returns.
  void Start() {
    world_.reset();
    world_ = std::make_unique<testing_support::TestWorld>();
    input_ = &engine::ScriptedInput::Install(world());
    std::string error;
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error), nullptr) << error;
    Step();
  }

  engine::World& world() { return world_->world(); }
  void Step(int frames = 1) { world_->Step(frames); }
  void StepSeconds(float seconds) { world_->StepSeconds(seconds); }

  // A press and release at the middle of a UI element, delivered next frame.
  void Click(engine::SceneObject& element) {
    auto* rect = dynamic_cast<engine::RectTransform*>(element.transform());
    ASSERT_NE(rect, nullptr) << element.Path();
    engine::Rect r = rect->screenRect();
    ASSERT_GT(r.width, 0) << element.Path();
    input_->Tap(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  }

  std::string Errors() const { return log_.Dump(engine::LogLevel::Warning); }
  int ErrorCount() const { return log_.Count(engine::LogLevel::Error); }

  engine::LogCapture log_;
  engine::ScriptedInput* input_ = nullptr;

 private:
  std::string previousRoot_ = engine::Resources::ContentRoot();
  std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace game_content
