/*
 * Registers MatchBoxCollider under its engine name and defines nothing else.
 */
#include "src/motion/MatchBoxCollider.hpp"

namespace PLGameplay {

ENGINE_REGISTER(MatchBoxCollider, "PLGameplay.MatchBoxCollider")

}  // namespace PLGameplay
