// A player's mouse click on an affordable upgrade button, delivered through the
// window back end exactly as GLFW delivers it, buys that upgrade.
#include <gtest/gtest.h>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

// Plays one purchase end to end: a real window feeds the world's input system and lends the
// renderer its device, the Main scene runs a few frames, and the upgrade's level is compared
// before and after one click. The window has to be joined to the world before the click and parted
// from it before it closes. Where no window can be opened the test is skipped, not failed.
TEST(GameWindow, AMouseClickOnAnAffordableUpgradeButtonBuysIt) {
  engine::SettingsStore::Instance().ResetForTests();
  engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  engine::Resources::Clear();
  testing_support::TestWorld tw;
  engine::WindowOptions options;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::gl::OpenWindow(options, &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  // The input system takes ownership of the back end; the window gets only a plain pointer to it,
  // so the world has to outlive the window's use of it.
  auto* input = &tw->GetSystem<engine::InputSystem>().SetBackend(std::make_unique<engine::InputBackend>());
  window->SetInputBackend(input);
  tw->GetSystem<engine::FrameRenderer>().SetDevice(&window->device());
  ASSERT_NE(engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error), nullptr) << error;
  tw.Step(3);

  using Type = UpgradeManager::UpgradeType;
  UpgradeManager* upgrades = UpgradeManager::Instance();
  UpgradeButton* price = nullptr;
  for (UpgradeButton* b : tw->FindObjectsOfType<UpgradeButton>())
    if (b->Type() == Type::PRICE) price = b;
  ASSERT_NE(price, nullptr);
  ASSERT_TRUE(upgrades->CanAfford(Type::PRICE)) << "the starting money buys the first price level";
  const int32_t before = upgrades->GetLevel(Type::PRICE);

  // Screen rects run from the bottom, window coordinates from the top.
  auto* rect = dynamic_cast<engine::RectTransform*>(price->sceneObject()->transform());
  ASSERT_NE(rect, nullptr);
  engine::Rect r = rect->screenRect();
  const double x = r.x + r.width * 0.5;
  // Flips the centre: in a framebuffer 1920 high, a rect at y 100 with height 200 has its centre
  // 200 from the bottom, so 1720 from the top.
  const double y = window->framebufferHeight() - (r.y + r.height * 0.5);
  window->HandleCursorMove(x, y);
  window->HandleMouseButton(true, x, y);
  window->HandleMouseButton(false, x, y);
  window->PollEvents();
  tw.Step(2);
  EXPECT_EQ(upgrades->GetLevel(Type::PRICE), before + 1);

  // The device belongs to the window, so the renderer lets go of it before the window is
  // destroyed.
  tw->GetSystem<engine::FrameRenderer>().SetDevice(nullptr);
  window.reset();
  engine::Resources::Clear();
}

}  // namespace
