#pragma once
// Marker for authoring tools that size a box collider to the object's mesh; nothing happens at run time.
#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class MatchBoxCollider : public engine::Behaviour {
  ENGINE_OBJECT(MatchBoxCollider, engine::Behaviour)
};

}  // namespace PLGameplay
