#pragma once
// What every way of running the game shares: the content root, the settings store
// in the data directory, the world with its per-frame store commit, the seeded
// random generator, the scene, and an orderly quit that writes the store.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/content/ContentOverrides.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace app {

struct HostOptions {
  std::string contentRoot;  // empty: the built-in default
  std::string dataDir;      // empty: the user's data directory
  std::string scene = "Main";
  uint32_t seed = 1;
  std::vector<engine::FieldOverride> overrides;  // --set, applied before anything runs
  // When not negative: the run starts as if the game had been closed this long.
  double awaySeconds = -1;
  // A back end to use instead of the SQLite store in the data directory (tests).
  std::unique_ptr<engine::SettingsBackend> storeBackend;
};

class GameHost {
 public:
  GameHost() = default;
  ~GameHost();
  // Opens the store and loads the scene; false with `error` set when it cannot.
  bool Start(HostOptions options, std::string& error);
  // After a failed Start: whether a --set override was refused (bad input, not a
  // broken install).
  bool overrideRefused() const { return overrideRefused_; }
  engine::World& world() { return *world_; }
  // Sends pause/quit events to the game and writes the stores.
  void Pause(bool paused);
  // False when the final state did not all reach the disk; FinalSaveProblem says what was kept.
  bool Quit();
  // Empty when the last save at quit reached the disk, else what the store kept, for the player.
  std::string FinalSaveProblem() const;
  const std::string& dataDir() const { return dataDir_; }
  // The data directory a run uses: the flag's, else $HOSPITAL_DATA_DIR, else the
  // user's data directory; empty when none can be found.
  static std::string ResolveDataDir(const std::string& flag);

 private:
  std::unique_ptr<engine::World> world_;
  std::string dataDir_;
  bool quit_ = false;
  bool overrideRefused_ = false;
  bool finalSaved_ = true;
  // Game time of the last frame whose changes all reached the store, and what was
  // still unwritten when the final save failed.
  double keptUntil_ = 0;
  std::size_t unwrittenAtQuit_ = 0;
};

}  // namespace app
