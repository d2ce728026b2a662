#pragma once
// What every way of running the game shares: the content root, the settings store
// in the data directory, the world with its per-frame store commit, the seeded
// random generator, the scene, and an orderly quit that writes the store.
#include <memory>
#include <string>

#include "engine/content/ContentOverrides.hpp"
#include "engine/core/World.hpp"

namespace app {

struct HostOptions {
  std::string contentRoot;  // empty: the built-in default
  std::string dataDir;      // empty: the user's data directory
  std::string scene = "Main";
  uint32_t seed = 1;
  std::vector<engine::FieldOverride> overrides;  // --set, applied before anything runs
  // When not negative: the run starts as if the game had been closed this long.
  double awaySeconds = -1;
};

class GameHost {
 public:
  GameHost() = default;
  ~GameHost();
  // Opens the store and loads the scene; false with `error` set when it cannot.
  bool Start(const HostOptions& options, std::string& error);
  // After a failed Start: whether a --set override was refused (bad input, not a
  // broken install).
  bool overrideRefused() const { return overrideRefused_; }
  engine::World& world() { return *world_; }
  // Sends pause/quit events to the game and writes the stores.
  void Pause(bool paused);
  void Quit();
  const std::string& dataDir() const { return dataDir_; }
  // The data directory a run uses: the flag's, else $HOSPITAL_DATA_DIR, else the
  // user's data directory; empty when none can be found.
  static std::string ResolveDataDir(const std::string& flag);

 private:
  std::unique_ptr<engine::World> world_;
  std::string dataDir_;
  bool quit_ = false;
  bool overrideRefused_ = false;
};

}  // namespace app
