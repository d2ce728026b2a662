/*
 * Runs the game for a set time without a window loop and saves one frame as a PNG. RunScreenshot
 * checks its arguments first, opens an offscreen surface, starts the host, then alternates the
 * scripted player with fixed world steps. Only after the last step is the surface's device given
 * to the renderer, for a single frame. The player and host are shut down before the picture is
 * written. Bad arguments return 2, and failures while drawing, starting or writing return 1.
 */
#include "app/ScreenshotCommand.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"
#include "app/SetOption.hpp"
#include "app/ScriptedPlayer.hpp"
#include "app/SizeOption.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/ImageFile.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/gl/GlBackend.hpp"

namespace app {

namespace {

// Parsing and the help text both read this table, so an option added here is accepted and
// documented together.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"out", "FILE.png", "where to write the picture (required)"},
      {"seconds", "S", "game seconds to run before the picture is taken (default 0)"},
      {"size", "WxH", "picture size in pixels (default 540x960)"},
      {"scene", "NAME|FILE", "scene to run (default: Main, i.e. content/scenes/Main.json)"},
      {"step", "DT", "fixed time step in seconds, e.g. 1/60 (default 1/60)"},
      {"seed", "N", "seed of the random generator (default 1)"},
      {"data-dir", "DIR", "settings store to run with (default: a fresh one, removed afterwards)"},
      {"content", "DIR", "content root (default: the content folder of the build)"},
      {"profile", "idle|casual|engaged", "scripted player: play as this kind of player (default: 4 steady taps a second)"},
      {"taps-per-second", "N", "scripted player: taps on the screen per second (default 4, 0: none)"},
      {"policy", "cheapest|none", "scripted player: buy the cheapest affordable upgrade, or nothing (default cheapest)"},
      {"no-level-up", "", "scripted player: never press the level-up button"},
      {"no-player", "", "run without the scripted player"},
      SetOptionSpec(),
      {"verbose", "", "log debug messages"},
      {"help", "", "show this help"},
  };
  return specs;
}

// A data directory of our own for one run, so a picture never touches the player's store.
class ScratchDir {
 public:
  bool Create(std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hospital-screenshot-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why it gets the string's own buffer and
    // why pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
      if (error) *error = "cannot create a temporary data directory";
      return false;
    }
    // Set only once the directory exists, so the destructor removes nothing when Create failed or
    // was not called.
    path_ = pattern;
    return true;
  }
  ~ScratchDir() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string ScreenshotHelp() {
  return "usage: hospital screenshot --out FILE.png [options]\n\n"
         "Runs the game headless with the scripted player and a fixed time step for the\n"
         "given game time, then draws one frame offscreen (EGL, needing no display, or a\n"
         "hidden window) and writes it as a PNG.\n\n"
         "options:\n" + FormatOptions(Options());
}

int RunScreenshot(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!cl.Parse(args, Options(), error)) {
    fmt::print(stderr, "hospital screenshot: {}\n(see 'hospital screenshot --help')\n", error);
    return 2;
  }
  if (cl.Has("help")) {
    fmt::print("{}", ScreenshotHelp());
    return 0;
  }
  PlayerOptions player;
  // The profile is applied before the other player options are read, so they can override single
  // values of it.
  if (auto profile = cl.Get("profile"); profile && !ApplyProfile(*profile, player)) {
    fmt::print(stderr, "hospital screenshot: --profile must be one of {}, got '{}'\n", ProfileNames(), *profile);
    return 2;
  }
  PixelSize size;
  // The tap rate starts from the profile: '--profile casual' alone gives 1.5 taps a second, and
  // adding '--taps-per-second 3' gives 3 while keeping the casual reaction times.
  double seconds = 0, step = 1.0 / 60.0, taps = player.tapsPerSecond;
  long long seed = 1;
  if ((cl.Has("size") && !ParseSize(*cl.Get("size"), size, error)) || !cl.GetDouble("seconds", seconds, error) ||
      !cl.GetDouble("step", step, error) || !cl.GetInt("seed", seed, error) ||
      !cl.GetDouble("taps-per-second", taps, error)) {
    fmt::print(stderr, "hospital screenshot: {}\n", error);
    return 2;
  }
  player.tapsPerSecond = static_cast<float>(taps);
  player.seed = static_cast<uint32_t>(seed);
  player.pressLevelUp = !cl.Has("no-level-up");
  if (auto policy = cl.Get("policy"); policy && !ParsePolicy(*policy, player.policy)) {
    fmt::print(stderr, "hospital screenshot: --policy must be 'cheapest' or 'none', got '{}'\n", *policy);
    return 2;
  }
  if (taps < 0) {
    fmt::print(stderr, "hospital screenshot: --taps-per-second must not be negative\n");
    return 2;
  }
  const std::string out = cl.Get("out").value_or("");
  if (out.empty()) {
    fmt::print(stderr, "hospital screenshot: --out FILE.png is required\n");
    return 2;
  }
  // The seed must fit in 32 bits. It has been narrowed into player.seed above, but an out-of-range
  // value returns here before that is used.
  if (step <= 0 || step > 1 || seconds < 0 || seed < 0 || seed > 0xFFFFFFFFLL) {
    fmt::print(stderr, "hospital screenshot: --step must be in (0, 1], --seconds and --seed not negative\n");
    return 2;
  }
  if (cl.Has("verbose")) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);

  // The context comes first: without one there is no point in running the game.
  engine::gl::OffscreenOptions offscreen;
  offscreen.width = size.width;
  offscreen.height = size.height;
  std::unique_ptr<engine::RenderSurface> surface = engine::gl::OpenOffscreen(offscreen, &error);
  if (!surface) {
    fmt::print(stderr, "hospital screenshot: cannot draw: {}\n", error);
    return 1;
  }
  // Declared before the host, so it is destroyed after it: the temporary directory goes away only
  // once the host is gone.
  ScratchDir scratch;
  HostOptions options;
  if (!ReadSetOptions(cl, options.overrides, error)) {
    fmt::print(stderr, "hospital screenshot: {}\n", error);
    return 2;
  }
  options.scene = cl.Get("scene").value_or("Main");
  options.contentRoot = cl.Get("content").value_or("");
  options.seed = static_cast<uint32_t>(seed);
  options.dataDir = cl.Get("data-dir").value_or("");
  // Only a run without --data-dir gets a scratch directory; a directory named by the user is not
  // removed.
  if (options.dataDir.empty()) {
    if (!scratch.Create(&error)) {
      fmt::print(stderr, "hospital screenshot: {}\n", error);
      return 1;
    }
    options.dataDir = scratch.path();
  }
  // Layout and cameras see the picture's size from the first frame on.
  engine::Screen::SetSize(size.width, size.height);
  GameHost host;
  if (!host.Start(std::move(options), error)) {
    fmt::print(stderr, "hospital screenshot: {}\n", error);
    // A refused --set override counts as a bad argument, other start failures as a failed run.
    return host.overrideRefused() ? 2 : 1;
  }
  std::unique_ptr<ScriptedPlayer> scripted;
  // Created after Start because it needs the host's world, of which it keeps a reference.
  if (!cl.Has("no-player")) scripted = std::make_unique<ScriptedPlayer>(host.world(), player);
  // Rounds to the nearest whole number of steps, so 10 seconds at 1/60 gives 600 even if the
  // division lands just below. One second at a step of 0.3 gives 3 frames, or 0.9 seconds of game
  // time; 0 seconds runs no step at all.
  const long long frames = static_cast<long long>(seconds / step + 0.5);
  for (long long f = 0; f < frames; ++f) {
    // Input comes before the step, so the world handles a press in the same frame it was decided.
    if (scripted) scripted->BeforeFrame();
    host.world().Step(static_cast<float>(step));
  }

  auto& renderer = host.world().GetSystem<engine::FrameRenderer>();
  renderer.SetDevice(&surface->device());
  renderer.Render();
  engine::RgbaImage picture;
  // The result is kept and tested only after the cleanup below, so a failed read shuts down the
  // host in the same way as a good one.
  const bool read = surface->device().ReadPixels(picture);
  renderer.SetDevice(nullptr);
  // Copied before the host quits, since the closing message still needs it.
  const double gameSeconds = host.world().clock().time;
  // The player refers to the world, so it goes before the host shuts down.
  scripted.reset();
  host.Quit();
  if (!read) {
    fmt::print(stderr, "hospital screenshot: the frame could not be read back\n");
    return 1;
  }
  if (!engine::WritePng(out, picture, &error)) {
    fmt::print(stderr, "hospital screenshot: {}\n", error);
    return 1;
  }
  fmt::print("wrote {} ({}x{}, after {:.2f} s of game time, drawn with {})\n", out, picture.width, picture.height,
             gameSeconds, surface->kind());
  return 0;
}

}  // namespace app
