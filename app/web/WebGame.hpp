#pragma once
// The game as the browser page runs it: the store in local storage, the scene
// from the preloaded content, fixed world steps whatever the display's frame rate
// (engine/draw/FixedSteps.hpp), and the page's
// events (touch, size, visibility, leaving) turned into the engine's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.hpp"
#include "engine/draw/FixedSteps.hpp"
#include "engine/draw/Window.hpp"
#include "engine/web/PageMetrics.hpp"
#include "engine/web/TouchRouter.hpp"
#include "src/game/transfer/ProgressCode.hpp"

namespace web {

struct WebGameOptions {
  std::string contentRoot = "/content";
  std::string storageKey = "hospital/settings";
  std::string scene = "Main";
  uint32_t seed = 1;
};

class WebGame {
 public:
  WebGame() = default;
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Opens the canvas' WebGL 2 window, the store, loads the scene and hooks input,
  // rendering and haptics; false with `error` set when the scene cannot be loaded.
  // Without WebGL 2 the game still runs, unseen (the page says why).
  bool Start(const WebGameOptions& options, std::string& error);
  bool started() const { return world_ != nullptr; }

  // One animation frame at `nowMs` (the page's clock): the fixed steps due since the
  // previous frame (at most four), then the latest state drawn.
  void Frame(double nowMs);
  // The page was hidden (tab switched, phone locked) or shown again.
  void SetHidden(bool hidden);
  // The page is being left (it may come back from the browser's page cache, which
  // then reports it shown): the game is paused and the store written now.
  void Persist();
  // The canvas' CSS size, the device pixel ratio and the safe-area insets.
  void Resize(const engine::PageMetrics& metrics, const engine::SafeAreaInsets& insets);

  // Keeps the progress aside under "<storage key>.backup-<milliseconds>" (the newest
  // few such copies stay), empties the store (or fills it with pasted progress) and
  // loads the page again, which starts the game from there.
  void StartOver(const std::optional<ProgressCode::Values>& pasted);

  engine::TouchRouter& touches() { return *touches_; }
  engine::World& world() { return *world_; }
  uint64_t frames() const { return world_ ? world_->clock().frameCount : 0; }

 private:
  // The window outlives the world, whose renderer draws into its device.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::TouchRouter> touches_;
  std::unique_ptr<engine::FixedSteps> steps_;
  double lastFrameMs_ = -1;
  bool hidden_ = false;
  bool startOver_ = false;
  // Progress pasted in the settings, for the next start.
  std::optional<ProgressCode::Values> pasted_;
  std::string storageKey_;
};

}  // namespace web
