/*
 * Parses and checks the options of the play command, opens one window, and runs the game in it
 * until the player quits. Each pass of the main loop builds a fresh GameHost, plays it through a
 * PlayLoop and saves with Quit. If the game asked for a new start or for pasted progress, the pass
 * then resets the process-wide state, moves or replaces the store on disk and goes round again.
 * Saving has to come before the store is touched, and the loop object has to be gone before the
 * host quits.
 */
#include "app/PlayCommand.hpp"

#include <fmt/format.h>

#include <csignal>
#include <optional>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"
#include "app/SetOption.hpp"
#include "app/PlayLoop.hpp"
#include "app/SizeOption.hpp"
#include "app/StoreReset.hpp"
#include "app/TransferCommand.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/gl/GlfwClipboard.hpp"
#include "engine/platform/Clipboard.hpp"
#include "src/game/settings/NewGame.hpp"
#include "src/game/transfer/ReplaceProgress.hpp"

namespace app {

namespace {

// Parser and help text share this one list, so an option added here is both accepted and
// documented. It is built on first use.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"size", "WxH", "window size in pixels (default 540x960); the window can be resized"},
      {"data-dir", "DIR", "where the settings store lives (default: $XDG_DATA_HOME/hospital)"},
      {"new-game", "", "start from an empty store; the old one is moved aside, never deleted"},
      {"stats", "", "print frame times (update, render, present) every 5 s and at the end"},
      {"scene", "NAME|FILE", "scene to run (default: Main, i.e. content/scenes/Main.json)"},
      {"content", "DIR", "content root (default: the content folder of the build)"},
      {"seed", "N", "seed of the random generator (default 1)"},
      SetOptionSpec(),
      {"verbose", "", "log debug messages"},
      {"help", "", "show this help"},
  };
  return specs;
}

}  // namespace

std::string PlayHelp() {
  return "usage: hospital play [options]\n\n"
         "Opens the game in a window; the mouse acts as the finger. Minimising the window\n"
         "or leaving it pauses the game; closing it quits and writes the stores.\n\n"
         "options:\n" + FormatOptions(Options());
}

// Returns 0 after a normal end or help, 2 for arguments that cannot be used, and 1 when the data
// directory, window, game start or saving fails.
int RunPlay(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!cl.Parse(args, Options(), error)) {
    fmt::print(stderr, "hospital play: {}\n(see 'hospital play --help')\n", error);
    return 2;
  }
  if (cl.Has("help")) {
    fmt::print("{}", PlayHelp());
    return 0;
  }
  PixelSize size;
  long long seed = 1;
  if ((cl.Has("size") && !ParseSize(*cl.Get("size"), size, error)) || !cl.GetInt("seed", seed, error)) {
    fmt::print(stderr, "hospital play: {}\n", error);
    return 2;
  }
  // Checked while the value is still a long long: the later cast to uint32_t would silently turn
  // 4294967296 into 0.
  if (seed < 0 || seed > 0xFFFFFFFFLL) {
    fmt::print(stderr, "hospital play: --seed must be within 0..4294967295\n");
    return 2;
  }
  if (cl.Has("verbose")) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);

  HostOptions options;
  if (!ReadSetOptions(cl, options.overrides, error)) {
    fmt::print(stderr, "hospital play: {}\n", error);
    return 2;
  }
  options.scene = cl.Get("scene").value_or("Main");
  options.dataDir = GameHost::ResolveDataDir(cl.Get("data-dir").value_or(""));
  options.contentRoot = cl.Get("content").value_or("");
  options.seed = static_cast<uint32_t>(seed);
  if (options.dataDir.empty()) {
    fmt::print(stderr, "hospital play: no data directory: set --data-dir, HOSPITAL_DATA_DIR or HOME\n");
    return 1;
  }
  // Done before a host exists, so the first game already starts without the old store. Finding
  // nothing to move is not an error.
  if (cl.Has("new-game")) {
    std::string movedTo;
    switch (MoveStoreAside(options.dataDir, &movedTo, &error)) {
      case StoreReset::NothingThere: fmt::print("new game: no earlier store in {}\n", options.dataDir); break;
      case StoreReset::MovedAside: fmt::print("new game: the earlier store is kept as {}\n", movedTo); break;
      case StoreReset::Failed: fmt::print(stderr, "hospital play: {}\n", error); return 1;
    }
  }

  engine::WindowOptions windowOptions;
  windowOptions.width = size.width;
  windowOptions.height = size.height;
  // Opened once, outside the loop, so a restart keeps the same window. It also outlives each host
  // and play loop that refers to it.
  std::unique_ptr<engine::Window> window = engine::gl::OpenWindow(windowOptions, &error);
  if (!window) {
    fmt::print(stderr, "hospital play: {}\n", error);
    return 1;
  }
  // Sound goes to the speakers; without a device the game runs silent with a notice.
  engine::AudioOutput::SetDefault(engine::AudioOutputKind::Speakers);
  // A new game or pasted progress from the settings ends the run: the store is
  // written and moved aside, and the game starts again in the same window from an
  // empty one or from one that holds the pasted values.
  for (bool again = true; again;) {
    // Cleared at the start of a pass, so the game ends after this run unless one of the handlers
    // below sets it.
    again = false;
    std::optional<ProgressCode::Values> pasted;
    // The process-wide state is reset between runs: the clipboard is installed anew.
    engine::platform::SetClipboard(engine::gl::MakeGlfwClipboard());
    GameHost host;
    // Every run from the same options (play never brings its own store back end).
    HostOptions run;
    // Copied field by field because Start takes its options by move; the originals are needed
    // again for the next pass.
    run.contentRoot = options.contentRoot;
    run.dataDir = options.dataDir;
    run.scene = options.scene;
    run.seed = options.seed;
    run.overrides = options.overrides;
    if (!host.Start(std::move(run), error)) {
      fmt::print(stderr, "hospital play: {}\n", error);
      // A refused override is a mistake in the arguments and gets the usage code 2; other start
      // failures give 1.
      return host.overrideRefused() ? 2 : 1;
    }
    // The handlers do no restart themselves. They set a flag that EndWhen checks at the next
    // frame, so the running game is not torn down from inside its own callback.
    NewGame::SetHandler([&again] { again = true; });
    ReplaceProgress::SetHandler([&again, &pasted](ProgressCode::Values values) {
      pasted = std::move(values);
      again = true;
    });
    {
      // The inner block destroys the loop before Quit, which detaches the window's input, pause
      // handler and device from the host's world first.
      PlayLoop loop(host, *window, cl.Has("stats"));
      loop.EndWhen([&again] { return again; });
      // Ctrl+C or a polite kill ends the game like closing its window: the stores are written.
      std::signal(SIGINT, [](int) { PlayLoop::RequestStop(); });
      std::signal(SIGTERM, [](int) { PlayLoop::RequestStop(); });
      loop.Run();
      // Outside the loop nobody polls the stop flag, so the default action comes back and Ctrl+C
      // can still end the process during saving and store changes.
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
    }
    // Both handlers hold references to locals of this pass and must be removed before those go out
    // of scope.
    NewGame::SetHandler(nullptr);
    ReplaceProgress::SetHandler(nullptr);
    // A failed save returns here, before any restart work, so the store is not moved or replaced
    // after an incomplete write.
    if (!host.Quit()) {
      fmt::print(stderr, "hospital play: {}\n", host.FinalSaveProblem());
      return 1;
    }
    // An ordinary quit stops here and leaves the store in place for the next launch.
    if (!again) break;
    // The finished game's singletons and events go with it.
    engine::StaticState::ResetAll();
    std::string movedTo;
    if (pasted) {
      if (!ReplaceStoredProgress(options.dataDir, *pasted, &movedTo, &error)) {
        fmt::print(stderr, "hospital play: pasted progress: {}\n", error);
        return 1;
      }
      fmt::print("pasted progress: {}; the earlier store is kept as {}\n",
                 ProgressCode::Describe(ProgressCode::Summarise(*pasted)), movedTo);
      // ReplaceStoredProgress has already set the earlier store aside; falling through would move
      // the pasted one away too.
      continue;
    }
    if (MoveStoreAside(options.dataDir, &movedTo, &error) == StoreReset::Failed) {
      fmt::print(stderr, "hospital play: new game: {}\n", error);
      return 1;
    }
    fmt::print("new game: the earlier store is kept as {}\n", movedTo);
  }
  return 0;
}

}  // namespace app
