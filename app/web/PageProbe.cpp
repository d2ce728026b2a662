/*
 * Looks into a running world and answers in the page's terms: which object a text query names,
 * where its centre lies in CSS pixels, and how loud the music plays. A query goes through
 * FindElement first, and the object it returns can then be handed to CssCentre. Nothing is kept
 * between calls, so each answer holds for the moment it was asked.
 */
#include "app/web/PageProbe.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioMixerState.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/game/away/AwayPopUp.hpp"
#include "src/game/flow/GameScreen.hpp"
#include "src/game/settings/SettingsPopUp.hpp"

namespace web {

namespace {

template <class T>
engine::SceneObject* RootOf(const engine::World& world) {
  T* found = world.FindFirstObjectOfType<T>();
  return found ? found->sceneObject() : nullptr;
}

engine::SceneObject* Root(const engine::World& world, std::string_view name) {
  if (name == "hud") return RootOf<GameScreen>(world);
  if (name == "settings") return RootOf<SettingsPopUp>(world);
  if (name == "away") return RootOf<AwayPopUp>(world);
  return nullptr;
}

// The added slashes make the search match whole path parts only: "Master/Music/Theme" matches,
// "Master/MusicBox" does not.
bool IsMusic(const engine::AudioMixerGroup& group) {
  const engine::AudioMixer* mixer = group ? group.audioMixer() : nullptr;
  if (!mixer) return false;
  const std::string path = "/" + mixer->GroupPath(static_cast<std::size_t>(group.index())) + "/";
  return path.find("/Music/") != std::string::npos;
}

}  // namespace

// The first colon splits the query into a root name and a path below it. "hud:" gives the root
// itself; a query without a colon or with an unknown root gives null.
engine::SceneObject* FindElement(const engine::World& world, std::string_view query) {
  const std::size_t colon = query.find(':');
  if (colon == std::string_view::npos) return nullptr;
  engine::SceneObject* root = Root(world, query.substr(0, colon));
  const std::string_view path = query.substr(colon + 1);
  if (!root || path.empty()) return root;
  return root->Find(path);
}

// Corners 0 and 2 lie opposite each other, so their midpoint is the centre. With a ratio of 2 and
// a page 1600 pixels high, y = 1200 becomes (1600 - 1200) / 2 = 200. Without a RectTransform,
// `css` is left unwritten.
bool CssCentre(const engine::SceneObject& element, const engine::PageMetrics& page, engine::Vec2& css) {
  auto* rect = element.GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const auto corners = rect->GetScreenCorners();
  const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
  // The engine's screen counts from the bottom in device pixels, the page from the top in CSS pixels.
  css = engine::Vec2{x / page.pixelRatio, (static_cast<float>(page.PixelHeight()) - y) / page.pixelRatio};
  return true;
}

// Returns -1 when no music source is playing, which keeps silence by mute (0) distinct from no
// music at all.
float MusicGain(const engine::World& world) {
  float loudest = -1.0f;
  // Read once, so all sources are measured at the same instant.
  const double now = engine::AudioClockNow();
  for (const engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
    if (!source->isPlaying() || !IsMusic(source->outputAudioMixerGroup())) continue;
    const float gain = source->mute() ? 0.0f : source->volume() * source->outputAudioMixerGroup().Gain(now);
    loudest = std::max(loudest, gain);
  }
  return loudest;
}

}  // namespace web
