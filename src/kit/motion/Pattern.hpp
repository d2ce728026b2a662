#pragma once
// Chains the PatternMovement behaviours of its object into an endless sequence, either
// wrapping round or ping-ponging, and hands each movement's overshoot to the next one so
// the chain keeps exact time.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "src/kit/motion/PatternMovement.hpp"

namespace PLGameplay {

class Pattern : public engine::Behaviour {
  ENGINE_OBJECT(Pattern, engine::Behaviour)

  // Every movement on the object exists by now (all components are loaded before Awake).
  void Awake() override;
  void Start() override;
  void Reflect(engine::ReflectVisitor& v) override;

  void PlayPattern() { PlayNext(); }
  // Stops the current movement where it is; before the first movement it does nothing.
  void StopPattern();
  void PlayNext();
  // Plays movement m_current from m_timeOffset, skipping movements the offset already covers.
  void Play();

  int32_t Current() const { return m_current; }
  bool BackWards() const { return m_backWards; }

 private:
  void StepIndex();
  void OnMovementDone(float overshoot);

  std::vector<engine::Ref<PatternMovement>> m_movements;
  int32_t m_current = -1;
  bool m_backWards = false;
  float m_speedMultiplier = 1.0f;
  float m_timeOffset = 0;
  bool m_pingpong = false;
  bool m_playOnStart = true;
};

}  // namespace PLGameplay
