/*
 * Registers the marker type under its name and adds no behaviour.
 */
#include "src/kit/motion/MatchBoxCollider.hpp"

namespace PLGameplay {

ENGINE_REGISTER(MatchBoxCollider, "PLGameplay.MatchBoxCollider")

}  // namespace PLGameplay
