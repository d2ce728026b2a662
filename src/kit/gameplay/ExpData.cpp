/*
 * Registers the authored level table with the engine as "PLGameplay.ExpData".
 */
#include "src/kit/gameplay/ExpData.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ExpData, "PLGameplay.ExpData")

}  // namespace PLGameplay
