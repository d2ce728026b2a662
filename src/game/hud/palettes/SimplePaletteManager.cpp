/*
 * Maps a level index onto the authored palettes by remainder, and logs an error when there is none
 * to give.
 */
#include "src/game/hud/palettes/SimplePaletteManager.hpp"

#include "engine/core/Log.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SimplePaletteManager, "PLGameplay.SimplePaletteManager")

void SimplePaletteManager::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_palettes", m_palettes);
}

engine::AssetRef<SimplePaletteScriptable> SimplePaletteManager::GetPaletteForLevel(int32_t levelIndex) {
  if (m_palettes.empty()) {
    engine::Log::Error(name(), "no palettes to choose from");
    return {};
  }
  // Must come before the cast: -1 as std::size_t is a huge number whose remainder would still pick
  // an entry.
  if (levelIndex < 0) {
    engine::Log::Error(name(), "level {} has no palette", levelIndex);
    return {};
  }
  return m_palettes[static_cast<std::size_t>(levelIndex) % m_palettes.size()];
}

}  // namespace PLGameplay
