#pragma once
// The world's particle stage: in the animation stage of every frame (after the
// Updates and routines, before the LateUpdates) it advances each enabled particle
// system by the frame time, then runs the stop actions that became due, once the
// walk over the list is over (they may deactivate objects, which edits the list).
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace engine {

class ParticleSimulation : public WorldSystem {
 public:
  explicit ParticleSimulation(World& world);

 private:
  void Step();

  World& world_;
  std::vector<ObjectHandle> dueStopActions_;
};

}  // namespace engine
