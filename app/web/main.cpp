// `hospital_web`: the browser's entry point. main() starts the game and hands the
// frame loop to the page's requestAnimationFrame; the page calls the exported
// hospital_* functions below for its events, and reads the test hook through them.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

#include "app/web/PageProbe.hpp"
#include "app/web/WebGame.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "src/game/settings/SettingsPopUp.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"

namespace {

web::WebGame& Game() {
  static web::WebGame game;
  return game;
}

// clang-format off
// The page's own measure of the canvas (web/shell.html): CSS size, pixel ratio and
// safe-area insets, written into `out` (7 floats).
EM_JS(void, hospital_measure_page, (float* out), {
  const m = Module.hospitalPage ? Module.hospitalPage.measure() : [innerWidth, innerHeight, devicePixelRatio || 1, 0, 0, 0, 0];
  for (let i = 0; i < 7; ++i) HEAPF32[(out >> 2) + i] = m[i];
});

EM_JS(void, hospital_report_ready, (int ok, const char* error), {
  if (Module.hospitalPage) Module.hospitalPage.started(ok !== 0, UTF8ToString(error));
});

// A label's text for the test hook, kept on the module (strings do not cross as results).
EM_JS(void, hospital_publish_text, (const char* text), {
  Module.hospitalText = text ? UTF8ToString(text) : null;
});

// The test hook's question for hospital_element (Module.hospitalQuery), as a
// string the caller frees, and the answer it reads back (Module.hospitalAnswer).
EM_JS(char*, hospital_element_query, (), {
  const query = String(Module.hospitalQuery || "");
  const size = lengthBytesUTF8(query) + 1;
  const out = _malloc(size);
  stringToUTF8(query, out, size);
  return out;
});

EM_JS(void, hospital_element_answer, (int found, int active, float x, float y, const char* text), {
  Module.hospitalAnswer = found ? { active: active !== 0, x: x, y: y, text: UTF8ToString(text) } : null;
});
// clang-format on

void ApplyMetrics(const float* m) {
  Game().Resize(engine::SanitisedMetrics(m[0], m[1], m[2]), engine::SafeAreaInsets{m[3], m[4], m[5], m[6]});
}

void RunFrame() { Game().Frame(emscripten_get_now()); }

// The centre of a UI object in CSS pixels from the canvas' top-left corner, where
// a finger would press it; false when it has no rectangle.
bool CssCentre(engine::SceneObject& object, engine::Vec2& css) {
  return web::CssCentre(object, Game().touches().metrics(), css);
}

// The upgrade button of `type`, where a finger would press it.
bool UpgradeButtonCentre(int type, engine::Vec2& css) {
  if (!Game().started()) return false;
  for (auto* button : Game().world().FindObjectsOfType<UpgradeButton>())
    if (static_cast<int>(button->Type()) == type) return CssCentre(*button->sceneObject(), css);
  return false;
}

// The settings' controls and labels that the test hook reaches, by number: the gear
// button, then paths under the open settings pop-up.
constexpr const char* kSettingsPaths[] = {"",
                                          "Panel/Copy Progress",
                                          "Panel/Paste Progress",
                                          "Panel/Confirm Paste/Yes",
                                          "Panel/Confirm Paste/No",
                                          "Panel/Close",
                                          "Panel/Transfer Status",
                                          "Panel/Confirm Paste/Question"};

// The settings object `which`, when it is on screen.
engine::SceneObject* SettingsObject(int which) {
  if (!Game().started() || which < 0 || which >= static_cast<int>(std::size(kSettingsPaths))) return nullptr;
  engine::World& world = Game().world();
  engine::SceneObject* found = nullptr;
  if (which == 0) {
    if (auto* gear = world.FindFirstObjectOfType<SettingsButton>()) found = gear->sceneObject();
  } else if (auto* popUp = world.FindFirstObjectOfType<SettingsPopUp>()) {
    found = popUp->sceneObject()->Find(kSettingsPaths[which]);
  }
  return found && found->activeInHierarchy() ? found : nullptr;
}

}  // namespace

extern "C" {

// Touch phases as the page sends them: 0 start, 1 move, 2 end or cancel.
EMSCRIPTEN_KEEPALIVE void hospital_touch(int phase, double touchId, float x, float y, double timeMs) {
  if (!Game().started()) return;
  auto& touches = Game().touches();
  const auto id = static_cast<int64_t>(touchId);
  if (phase == 0) touches.TouchStart(id, x, y, timeMs);
  else if (phase == 1) touches.TouchMove(id, x, y, timeMs);
  else touches.TouchEnd(id, x, y, timeMs);
}

// Mouse phases: 0 down, 1 move, 2 up (primary button only).
EMSCRIPTEN_KEEPALIVE void hospital_mouse(int phase, float x, float y, double timeMs) {
  if (!Game().started()) return;
  auto& touches = Game().touches();
  if (phase == 0) touches.MouseDown(x, y, timeMs);
  else if (phase == 1) touches.MouseMove(x, y, timeMs);
  else touches.MouseUp(x, y, timeMs);
}

// The page changed size or orientation: measured again through the page.
EMSCRIPTEN_KEEPALIVE void hospital_resized() {
  float m[7];
  hospital_measure_page(m);
  ApplyMetrics(m);
}

EMSCRIPTEN_KEEPALIVE void hospital_visibility(int hidden) { Game().SetHidden(hidden != 0); }

// pagehide, and the hidden state of visibilitychange (the last event a phone may send).
EMSCRIPTEN_KEEPALIVE void hospital_persist() { Game().Persist(); }

// The test hook's readings.
EMSCRIPTEN_KEEPALIVE double hospital_money() {
  auto* bank = PLGameplay::SimpleBank::RegisteredInstance();
  return bank ? static_cast<double>(bank->Money()) : -1.0;
}

EMSCRIPTEN_KEEPALIVE float hospital_tap_multiplier() {
  auto* upgrades = UpgradeManager::RegisteredInstance();
  return upgrades ? upgrades->TapMult() : -1.0f;
}

EMSCRIPTEN_KEEPALIVE double hospital_frames() { return static_cast<double>(Game().frames()); }

// The test hook drives the frames itself: the browser's animation frames stop,
// each hospital_frame(ms) is one animation frame at that page time, until the
// hook gives them back.
EMSCRIPTEN_KEEPALIVE void hospital_take_frames() { emscripten_pause_main_loop(); }
EMSCRIPTEN_KEEPALIVE void hospital_frame(double nowMs) { Game().Frame(nowMs); }
EMSCRIPTEN_KEEPALIVE void hospital_give_frames_back() { emscripten_resume_main_loop(); }

EMSCRIPTEN_KEEPALIVE int hospital_log_errors() { return engine::Log::ErrorCount(); }

// The engine's screen: 0 width, 1 height, 2..5 safe area x, y, width, height.
EMSCRIPTEN_KEEPALIVE float hospital_screen(int which) {
  const engine::Rect safe = engine::Screen::safeArea();
  const float values[] = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()),
                          safe.x, safe.y, safe.width, safe.height};
  return which >= 0 && which < 6 ? values[which] : -1.0f;
}

EMSCRIPTEN_KEEPALIVE int hospital_upgrade_level(int type) {
  auto* upgrades = UpgradeManager::RegisteredInstance();
  return upgrades ? upgrades->GetLevel(static_cast<UpgradeManager::UpgradeType>(type)) : -1;
}

EMSCRIPTEN_KEEPALIVE double hospital_upgrade_cost(int type) {
  auto* upgrades = UpgradeManager::RegisteredInstance();
  return upgrades ? static_cast<double>(upgrades->GetCost(static_cast<UpgradeManager::UpgradeType>(type))) : -1.0;
}

// The button's centre, one coordinate per call (NaN without such a button).
EMSCRIPTEN_KEEPALIVE float hospital_upgrade_button_x(int type) {
  engine::Vec2 css;
  return UpgradeButtonCentre(type, css) ? css.x : __builtin_nanf("");
}

EMSCRIPTEN_KEEPALIVE float hospital_upgrade_button_y(int type) {
  engine::Vec2 css;
  return UpgradeButtonCentre(type, css) ? css.y : __builtin_nanf("");
}

// A settings control's centre (see kSettingsPaths), one coordinate per call (NaN
// while it is not on screen).
EMSCRIPTEN_KEEPALIVE float hospital_settings_control(int which, int axis) {
  engine::SceneObject* object = SettingsObject(which);
  engine::Vec2 css;
  if (!object || !CssCentre(*object, css)) return __builtin_nanf("");
  return axis == 0 ? css.x : css.y;
}

// A settings label's text, left in Module.hospitalText (null while it is not on screen).
EMSCRIPTEN_KEEPALIVE void hospital_settings_text(int which) {
  engine::SceneObject* object = SettingsObject(which);
  engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
  hospital_publish_text(text ? text->text().c_str() : nullptr);
}

// An element of the user interface (web/PageProbe.hpp has the query's form):
// whether it is shown, its centre in CSS pixels (NaN without a rectangle) and its
// label's text, or null when there is no such element.
EMSCRIPTEN_KEEPALIVE void hospital_element() {
  char* query = hospital_element_query();
  engine::SceneObject* element = Game().started() ? web::FindElement(Game().world(), query) : nullptr;
  std::free(query);
  if (!element) {
    hospital_element_answer(0, 0, 0, 0, "");
    return;
  }
  engine::Vec2 css{__builtin_nanf(""), __builtin_nanf("")};
  CssCentre(*element, css);
  const engine::Text* label = element->GetComponent<engine::Text>();
  if (!label) label = element->GetComponentInChildren<engine::Text>();
  hospital_element_answer(1, element->activeInHierarchy() ? 1 : 0, css.x, css.y, label ? label->text().c_str() : "");
}

EMSCRIPTEN_KEEPALIVE float hospital_music_gain() { return Game().started() ? web::MusicGain(Game().world()) : -1.0f; }

}  // extern "C"

int main() {
  float m[7];
  hospital_measure_page(m);
  ApplyMetrics(m);
  web::WebGameOptions options;
  options.seed = static_cast<uint32_t>(std::time(nullptr));
  std::string error;
  const bool ok = Game().Start(options, error);
  if (ok) ApplyMetrics(m);
  else engine::Log::Error("Web", "the game could not start: {}", error);
  hospital_report_ready(ok ? 1 : 0, error.c_str());
  // 0: the browser's own frame rate (requestAnimationFrame); main returns at once.
  if (ok) emscripten_set_main_loop(RunFrame, 0, false);
  return ok ? 0 : 1;
}
