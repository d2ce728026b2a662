#pragma once
// What every way of running the game shares: the content root, the settings store
// in the data directory, the world with its per-frame store commit, the seeded
// random generator, the scene, and an orderly quit that writes the store.
#include <memory>
#include <string>

#include "engine/core/World.hpp"

namespace app {

struct HostOptions {
  std::string contentRoot;  // empty: the built-in default
  std::string dataDir;      // empty: the user's data directory
  std::string scene = "Main";
  uint32_t seed = 1;
};

class GameHost {
 public:
  GameHost() = default;
  ~GameHost();
  // Opens the store and loads the scene; false with `error` set when it cannot.
  bool Start(const HostOptions& options, std::string& error);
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
};

}  // namespace app
