/*
 * Runs the life of a game session in a fixed order: overrides, settings store, random seed, world,
 * scene, and at the end the final save and close. Start must succeed before world() or Pause is
 * used, as both dereference the world. During play the end-of-frame work commits the store and
 * notes the last game time at which nothing was pending, which FinalSaveProblem reports if the
 * final save fails.
 */
#include "app/GameHost.hpp"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/content/FieldCodec.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/away/OfflineEarnings.hpp"

namespace app {

// Quits for a caller that did not. After a failed Start the world is empty, so nothing is done.
GameHost::~GameHost() {
  if (world_ && !quit_) Quit();
}

std::string GameHost::ResolveDataDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("HOSPITAL_DATA_DIR"); env && *env) return env;
  return engine::DefaultDataDirectory("hospital");
}

bool GameHost::Start(HostOptions options, std::string& error) {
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
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (options.storeBackend) {
    dataDir_ = "(given back end)";
    store.OpenWith(std::move(options.storeBackend));
  } else {
    dataDir_ = ResolveDataDir(options.dataDir);
    if (dataDir_.empty()) {
      error = "no data directory: set --data-dir, HOSPITAL_DATA_DIR or HOME";
      return false;
    }
    if (!store.Open(dataDir_, &error)) return false;
  }

  if (options.awaySeconds >= 0) OfflineEarnings::MoveMarkBack(options.awaySeconds);
  engine::Random::InitState(options.seed);
  world_ = std::make_unique<engine::World>();
  // The world runs this once more while it is destroyed, when world_ is already empty.
  world_->AddStageWork(engine::FrameStage::EndOfFrame, [this, world = world_.get()] {
    engine::SettingsStore& settings = engine::SettingsStore::Instance();
    settings.EndFrame();
    // Advances only when nothing is left pending, so while commits fail it stays at the last fully
    // stored frame.
    if (settings.PendingChangeCount() == 0) keptUntil_ = world->clock().time;
  });
  if (!engine::SceneManager::LoadSceneNow(options.scene, engine::LoadSceneMode::Single, &error)) {
    overrideRefused_ = engine::ContentOverrides::Failed();
    // The world goes before the store closes, because its end-of-frame work runs once more during
    // destruction and uses the store.
    world_.reset();
    engine::SettingsStore::Instance().Close();
    return false;
  }
  return true;
}

void GameHost::Pause(bool paused) {
  // The event goes first so that whatever its handlers write is part of the save.
  world_->SendApplicationPause(paused);
  if (paused) engine::SettingsStore::Instance().Save();
}

bool GameHost::Quit() {
  // A repeated call returns the first result without saving again.
  if (quit_) return finalSaved_;
  quit_ = true;
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  world_->SendApplicationQuit();
  // Read now because the world, and its clock with it, is gone before the result is known.
  const double end = world_->clock().time;
  bool saved = store.Save();
  if (saved) keptUntil_ = end;
  unwrittenAtQuit_ = store.PendingChangeCount();
  world_.reset();
  // What the objects wrote while being destroyed goes out with the close.
  saved = store.Close() && saved;
  // Close stands on the left of the && above, so it runs even when the save failed, and the result
  // is true only if both succeeded.
  finalSaved_ = saved;
  return saved;
}

std::string GameHost::FinalSaveProblem() const {
  if (finalSaved_) return {};
  // Nothing pending although saving failed means the values were handed over but not confirmed on
  // disk, so this message differs from the one about lost changes.
  if (unwrittenAtQuit_ == 0)
    return fmt::format(
        "the settings store in {} could not sync the final state to disk (see the errors above); it is in the "
        "store's journal and goes into the store at the next start, unless the machine loses power first",
        dataDir_);
  return fmt::format(
      "the settings store in {} could not write the final state (see the errors above); it keeps the game as it was "
      "after {:.1f} s of game time, and {} changed value{} since then {} lost",
      dataDir_, keptUntil_, unwrittenAtQuit_, unwrittenAtQuit_ == 1 ? "" : "s", unwrittenAtQuit_ == 1 ? "is" : "are");
}

}  // namespace app
