/*
 * Hooks the particle stage into the world's frame loop, ageing and emitting for each listed system
 * before any stop action runs.
 */
#include "engine/render/ParticleSimulation.hpp"

#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ParticleSimulation::ParticleSimulation(World& world) : world_(world) {
  world.AddStageWork(FrameStage::Animation, [this] { Step(); });
}

void ParticleSimulation::Step() {
  const float dt = world_.clock().deltaTime;
  for (ParticleSystem* system : world_.GetSystem<RenderRegistry>().particleSystems()) {
    system->Advance(dt);
    if (system->TakeDueStopAction()) dueStopActions_.push_back(system->Handle());
  }
  // Handles are resolved one at a time because an earlier action may have removed a later system;
  // those that no longer resolve are skipped.
  for (ObjectHandle handle : dueStopActions_)
    if (auto* system = static_cast<ParticleSystem*>(ObjectRegistry::Resolve(handle))) system->RunStopAction();
  dueStopActions_.clear();
}

}  // namespace engine
