#pragma once
// A simple particle emitter. While playing it emits `rateOverTime` particles per
// second of its own time plus the authored bursts (count at a time into each
// loop), for `duration` seconds, again and again when looping. Particles start at
// the object's world position moving at `startSpeed` in a random direction within
// `coneAngle` degrees of the object's forward, live `startLifetime` seconds, fall
// with gravityModifier x 9.81 and keep their start size and colour; they move in
// world space. The particle stage of the frame (after Updates and routines, before
// LateUpdates) advances every enabled system by the frame time x simulationSpeed.
//
// Life cycle: playOnAwake starts it when it becomes enabled; Stop() ends emission
// and lets living particles die out (Stop(true) also removes them); a non-looping
// system stops by itself after its duration. When a stopped system has no
// particles left, its stop action runs once: Disable deactivates the object,
// Destroy destroys it. Disabling the component or its object clears it silently.
// The particle pool has a fixed capacity (maxParticles, at most 100000) reserved
// when playing starts; emission beyond it is dropped, and steady play allocates
// nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Asset.hpp"
#include "engine/render/Material.hpp"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  Color color;
  float size = 1;
  float remainingLifetime = 0;
  float startLifetime = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds into each loop
  int32_t count = 0;
  void Reflect(ReflectVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
  }
};

class ParticleSystem : public Behaviour {
  ENGINE_OBJECT(ParticleSystem, Behaviour)
 public:
  enum class StopAction : int32_t { None = 0, Disable = 1, Destroy = 2 };
  static constexpr int32_t kMaxCapacity = 100000;
  static constexpr float kGravity = 9.81f;

  // Starts emitting from the beginning of a loop; no effect while already emitting.
  void Play();
  void Stop(bool clear = false);
  // Removes every living particle; playing goes on.
  void Clear();
  // Emits `count` particles at once (up to the pool's capacity).
  void Emit(int32_t count);
  // Emitting, from Play until Stop or the end of a non-looping run.
  bool isPlaying() const { return emitting_; }
  // Playing or still showing particles.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }
  std::span<const Particle> particles() const { return particles_; }
  // Seconds into the current loop.
  float time() const { return static_cast<float>(time_); }

  // Advances by `deltaTime` x simulationSpeed. The particle stage calls this each frame.
  void Advance(float deltaTime);
  // True once after the stop action became due (the particle stage then runs it).
  bool TakeDueStopAction();
  void RunStopAction();

  float simulationSpeed() const { return m_simulationSpeed; }
  void SetSimulationSpeed(float speed) { m_simulationSpeed = speed; }
  float duration() const { return m_duration; }
  void SetDuration(float seconds) { m_duration = seconds; }
  bool looping() const { return m_looping; }
  void SetLooping(bool loop) { m_looping = loop; }
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
  float rateOverTime() const { return m_rateOverTime; }
  void SetRateOverTime(float perSecond) { m_rateOverTime = perSecond; }
  const std::vector<ParticleBurst>& bursts() const { return m_bursts; }
  void SetBursts(std::vector<ParticleBurst> bursts) { m_bursts = std::move(bursts); }
  float startLifetime() const { return m_startLifetime; }
  void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
  float startSpeed() const { return m_startSpeed; }
  void SetStartSpeed(float speed) { m_startSpeed = speed; }
  float startSize() const { return m_startSize; }
  void SetStartSize(float size) { m_startSize = size; }
  Color startColor() const { return m_startColor; }
  void SetStartColor(Color c) { m_startColor = c; }
  float gravityModifier() const { return m_gravityModifier; }
  void SetGravityModifier(float g) { m_gravityModifier = g; }
  float coneAngle() const { return m_coneAngle; }
  void SetConeAngle(float degrees) { m_coneAngle = degrees; }
  int32_t maxParticles() const { return m_maxParticles; }
  void SetMaxParticles(int32_t n) { m_maxParticles = n; }
  StopAction stopAction() const { return m_stopAction; }
  void SetStopAction(StopAction a) { m_stopAction = a; }
  Material* sharedMaterial() const { return m_material.get(); }
  void SetSharedMaterial(AssetRef<Material> m) { m_material = std::move(m); }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  void EnsurePool();
  std::size_t Capacity() const;
  void AgeParticles(float dt);
  void EmitOverStep(double step);
  void EmitBetween(double from, double to);
  // Spawns what the rate wants by now, `due` being the rate's count so far.
  void EmitByRate(double due);
  void EndEmission();
  // Spawns `count` particles, fewer when the pool fills up.
  void SpawnSome(int64_t count);
  float NextRandom01();
  // cos of the cone's half angle, kept for the angle it was computed for.
  float ConeCosine();

  friend class RenderRegistry;
  int32_t renderListSlot_ = -1;  // place in the world's render list, kept by RenderRegistry

  bool m_playOnAwake = true;
  bool m_looping = true;
  float m_duration = 5.0f;
  float m_simulationSpeed = 1.0f;
  float m_rateOverTime = 10.0f;
  std::vector<ParticleBurst> m_bursts;
  float m_startLifetime = 5.0f;
  float m_startSpeed = 5.0f;
  float m_startSize = 1.0f;
  Color m_startColor = Color::White();
  float m_gravityModifier = 0.0f;
  float m_coneAngle = 25.0f;
  int32_t m_maxParticles = 1000;
  StopAction m_stopAction = StopAction::None;
  int32_t m_randomSeed = 0;  // 0: derived from the object's handle
  AssetRef<Material> m_material;

  std::vector<Particle> particles_;
  double time_ = 0;            // seconds into the current loop
  int64_t rateEmitted_ = 0;    // particles emitted by the rate in the current loop
  bool emitting_ = false;
  bool awaitingStopAction_ = false;
  bool stopActionDue_ = false;
  uint32_t random_ = 0;
  bool coneCosineKnown_ = false;
  uint32_t coneCosineOf_ = 0;
  float coneCosine_ = 1;
};

}  // namespace engine
