#pragma once
// A palette asset. It has no fields of its own: palettes are handed out by
// reference, and derived palette types carry the actual colours.
#include "engine/core/Asset.hpp"

namespace PLGameplay {

class SimplePaletteScriptable : public engine::Asset {
  ENGINE_OBJECT(SimplePaletteScriptable, engine::Asset)
};

}  // namespace PLGameplay
