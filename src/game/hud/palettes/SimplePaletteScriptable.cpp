/*
 * Registers the base palette asset type under its namespaced name.
 */
#include "src/game/hud/palettes/SimplePaletteScriptable.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SimplePaletteScriptable, "PLGameplay.SimplePaletteScriptable")

}  // namespace PLGameplay
