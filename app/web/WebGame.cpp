#include "app/web/WebGame.hpp"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/web/BrowserClipboard.hpp"
#include "app/web/BrowserHaptics.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Screen.hpp"
#include "engine/draw/FixedSteps.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/web/LocalStorageSettingsBackend.hpp"
#include "engine/web/StorageBackups.hpp"
#include "engine/platform/Clipboard.hpp"
#include "engine/platform/WallClock.hpp"
#include "engine/web/WebStorage.hpp"
#include "src/game/settings/NewGame.hpp"
#include "src/game/transfer/ReplaceProgress.hpp"
#include "src/framework/audio/HapticsManager.hpp"

namespace web {

namespace {
// CSS pixels are 1/96 inch.
constexpr float kCssDpi = 96.0f;
}  // namespace

WebGame::~WebGame() {
  if (!world_) return;
  world_->SendApplicationQuit();
  engine::SettingsStore::Instance().Save();
  steps_.reset();
  if (auto* renderer = world_->FindSystem<engine::FrameRenderer>()) renderer->SetDevice(nullptr);
  world_.reset();
  engine::SettingsStore::Instance().Close();
}

bool WebGame::Start(const WebGameOptions& options, std::string& error) {
  // The canvas at its device-pixel size; the page's input goes through the touch
  // router, not through the window's mouse.
  engine::WindowOptions windowOptions;
  windowOptions.width = engine::Screen::width();
  windowOptions.height = engine::Screen::height();
  windowOptions.resizable = false;
  std::string windowError;
  window_ = engine::gl::OpenWindow(windowOptions, &windowError);
  if (!window_) engine::Log::Error("Web", "no WebGL 2 drawing: {}", windowError);

  engine::Resources::SetContentRoot(options.contentRoot);
  storageKey_ = options.storageKey;
  // Asked for during a frame; done once that frame is over.
  NewGame::SetHandler([this] { startOver_ = true; });
  ReplaceProgress::SetHandler([this](ProgressCode::Values values) {
    pasted_ = std::move(values);
    startOver_ = true;
  });
  engine::platform::SetClipboard(std::make_unique<BrowserClipboard>());
  // Without usable storage the store runs from memory and the game still plays.
  engine::SettingsStore::Instance().OpenWith(std::make_unique<engine::LocalStorageSettingsBackend>(
      std::make_unique<engine::BrowserLocalStorage>(), options.storageKey));
  engine::AudioOutput::SetDefault(engine::AudioOutputKind::Speakers);
  engine::Random::InitState(options.seed);

  world_ = std::make_unique<engine::World>();
  world_->MakeCurrent();
  auto& input = world_->GetSystem<engine::InputSystem>();
  touches_ = std::make_unique<engine::TouchRouter>(input.SetBackend(std::make_unique<engine::InputBackend>()));
  world_->AddStageWork(engine::FrameStage::EndOfFrame, [] { engine::SettingsStore::Instance().EndFrame(); });
  if (!engine::SceneManager::LoadSceneNow(options.scene, engine::LoadSceneMode::Single, &error)) {
    world_.reset();
    touches_.reset();
    engine::SettingsStore::Instance().Close();
    return false;
  }
  if (window_) world_->GetSystem<engine::FrameRenderer>().SetDevice(&window_->device());
  steps_ = std::make_unique<engine::FixedSteps>(*world_);
  // The start-up has made the haptics manager with the phone platform's back end.
  if (auto* haptics = world_->FindFirstObjectOfType<PLHaptics::Haptics::HapticsManager>(true))
    haptics->Initialise(std::make_unique<BrowserHaptics>());
  return true;
}

void WebGame::Frame(double nowMs) {
  if (!world_ || hidden_) return;
  const double elapsed = lastFrameMs_ < 0 ? 0.0 : (nowMs - lastFrameMs_) / 1000.0;
  lastFrameMs_ = nowMs;
  steps_->Frame(elapsed);
  if (startOver_) {
    StartOver(pasted_);
    return;
  }
  if (window_) window_->Present();
}

void WebGame::StartOver(const std::optional<ProgressCode::Values>& pasted) {
  // The finished game writes what it keeps, then nothing of it runs any more.
  world_->SendApplicationQuit();
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.Save();
  steps_.reset();
  if (auto* renderer = world_->FindSystem<engine::FrameRenderer>()) renderer->SetDevice(nullptr);
  world_.reset();
  touches_.reset();
  engine::BrowserLocalStorage storage;
  if (std::optional<std::string> progress = storage.Get(storageKey_)) {
    std::string backup;
    if (!engine::KeepBackup(storage, storageKey_, *progress, engine::platform::WallClockMillis(), &backup)) {
      engine::Log::Error("Web", "{}: the progress could not be kept under {}; it stays in play",
                         pasted ? "pasted progress" : "new game", backup);
      emscripten_run_script("location.reload()");
      return;
    }
  }
  if (pasted) ProgressCode::Apply(*pasted, store);
  else store.DeleteAll();
  store.Save();
  emscripten_run_script("location.reload()");
}

void WebGame::SetHidden(bool hidden) {
  if (!world_ || hidden == hidden_) return;
  hidden_ = hidden;
  world_->SendApplicationPause(hidden);
  if (hidden) engine::SettingsStore::Instance().Save();
  // The time spent hidden is not played: the next frame starts a fresh step.
  lastFrameMs_ = -1;
  if (steps_) steps_->Reset();
}

void WebGame::Persist() {
  // Browsers send visibilitychange before pagehide, but not all of them always: the
  // game gets its pause (and writes what it keeps for it) before the store goes out.
  if (!hidden_) {
    SetHidden(true);
    return;
  }
  engine::SettingsStore::Instance().Save();
}

void WebGame::Resize(const engine::PageMetrics& metrics, const engine::SafeAreaInsets& insets) {
  engine::Screen::SetSize(metrics.PixelWidth(), metrics.PixelHeight());
  engine::Screen::SetSafeArea(metrics.SafeArea(insets));
  engine::Screen::SetDpi(kCssDpi * metrics.pixelRatio);
  if (touches_) touches_->SetMetrics(metrics);
}

}  // namespace web
