#include "app/GameHost.hpp"

#include <cstdlib>

#include "engine/content/FieldCodec.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/away/OfflineEarnings.hpp"

namespace app {

GameHost::~GameHost() {
  if (world_ && !quit_) Quit();
}

std::string GameHost::ResolveDataDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* env = std::getenv("HOSPITAL_DATA_DIR"); env && *env) return env;
  return engine::DefaultDataDirectory("hospital");
}

bool GameHost::Start(const HostOptions& options, std::string& error) {
  if (!options.contentRoot.empty()) engine::Resources::SetContentRoot(options.contentRoot);
  // Templates and assets change now, before the store opens; scene objects as the
  // scene is built.
  engine::ContentOverrides::Clear();
  try {
    engine::ContentOverrides::Install(options.overrides);
  } catch (const engine::ContentError& e) {
    error = e.what();
    overrideRefused_ = true;
    return false;
  }
  dataDir_ = ResolveDataDir(options.dataDir);
  if (dataDir_.empty()) {
    error = "no data directory: set --data-dir, HOSPITAL_DATA_DIR or HOME";
    return false;
  }
  if (!engine::SettingsStore::Instance().Open(dataDir_, &error)) return false;

  if (options.awaySeconds >= 0) OfflineEarnings::MoveMarkBack(options.awaySeconds);
  engine::Random::InitState(options.seed);
  world_ = std::make_unique<engine::World>();
  world_->AddStageWork(engine::FrameStage::EndOfFrame, [] { engine::SettingsStore::Instance().EndFrame(); });
  if (!engine::SceneManager::LoadSceneNow(options.scene, engine::LoadSceneMode::Single, &error)) {
    overrideRefused_ = engine::ContentOverrides::Failed();
    world_.reset();
    engine::SettingsStore::Instance().Close();
    return false;
  }
  return true;
}

void GameHost::Pause(bool paused) {
  world_->SendApplicationPause(paused);
  if (paused) engine::SettingsStore::Instance().Save();
}

void GameHost::Quit() {
  if (quit_) return;
  quit_ = true;
  world_->SendApplicationQuit();
  engine::SettingsStore::Instance().Save();
  world_.reset();
  engine::SettingsStore::Instance().Close();
}

}  // namespace app
