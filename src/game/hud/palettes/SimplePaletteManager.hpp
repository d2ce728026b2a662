#pragma once
// Picks a palette for a level by cycling through the authored list: level i gets
// entry i modulo the list's length, so a few palettes serve any number of levels.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/game/hud/palettes/SimplePaletteScriptable.hpp"

namespace PLGameplay {

class SimplePaletteManager : public PLCore::Utils::MonoSingleton<SimplePaletteManager> {
  ENGINE_OBJECT(SimplePaletteManager, PLCore::Utils::MonoSingleton<SimplePaletteManager>)
 public:
  void Init() override {}
  // No palette (logged) for a negative level or an empty list.
  virtual engine::AssetRef<SimplePaletteScriptable> GetPaletteForLevel(int32_t levelIndex);

  void SetPalettes(std::vector<engine::AssetRef<SimplePaletteScriptable>> palettes) {
    m_palettes = std::move(palettes);
  }
  void Reflect(engine::ReflectVisitor& v) override;

 protected:
  std::vector<engine::AssetRef<SimplePaletteScriptable>> m_palettes;
};

}  // namespace PLGameplay
