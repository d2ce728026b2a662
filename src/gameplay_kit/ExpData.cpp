/*
 * Registers ExpData with the engine under the name "PLGameplay.ExpData".
 */
#include "src/gameplay_kit/ExpData.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ExpData, "PLGameplay.ExpData")

}  // namespace PLGameplay
