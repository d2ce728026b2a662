/*
 * Runs one emitter's clock, its particle pool and its stop action. Advance first ages the living
 * particles, then emits for the stretch of loop time just covered, by rate and by bursts, both of
 * which end in SpawnSome. When emission ends, awaitingStopAction_ is armed; once the pool is empty
 * it turns into stopActionDue_, which the particle stage takes and runs. Enabling registers the
 * system with the world, and disabling drops its particles and pending flags.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER(ParticleSystem, "Engine.ParticleSystem")

namespace {

constexpr double kMinDuration = 0.01;
// A frame far longer than the loop (a stall) replays at most this many loops.
constexpr int kMaxLoopsPerStep = 64;
// Rate counts land on whole numbers despite float frame times.
constexpr double kRateSlack = 1e-4;

}  // namespace

// Particles still alive from an earlier run are kept. Clearing both flags cancels a stop action
// left over from that run, so a restart before the last particle dies does not disable or destroy
// the object.
void ParticleSystem::Play() {
  if (emitting_) return;
  EnsurePool();
  time_ = 0;
  rateEmitted_ = 0;
  emitting_ = true;
  awaitingStopAction_ = false;
  stopActionDue_ = false;
}

void ParticleSystem::Stop(bool clear) {
  // Only a system that is emitting arms the stop action, so a second Stop does not make it run
  // again.
  if (emitting_) EndEmission();
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::EndEmission() {
  emitting_ = false;
  awaitingStopAction_ = true;
}

std::size_t ParticleSystem::Capacity() const {
  return static_cast<std::size_t>(std::clamp(m_maxParticles, 0, kMaxCapacity));
}

void ParticleSystem::EnsurePool() {
  if (particles_.capacity() < Capacity()) particles_.reserve(Capacity());
  // Zero means not seeded yet, and xorshift would stay at zero forever, hence the fallback
  // constant. A nonzero state never returns to zero, so seeding happens once: later plays continue
  // the sequence, and a new m_randomSeed is then ignored.
  if (random_ == 0) {
    uint32_t seed = m_randomSeed != 0 ? static_cast<uint32_t>(m_randomSeed) : (Handle().index + 1u) * 2654435761u;
    random_ = seed != 0 ? seed : 0x9E3779B9u;
  }
}

float ParticleSystem::NextRandom01() {
  // xorshift32: the system's own sequence, so effects never disturb the game's random numbers.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int32_t count) {
  EnsurePool();
  SpawnSome(count);
}

void ParticleSystem::SpawnSome(int64_t count) {
  const std::size_t living = particles_.size();
  const std::size_t capacity = Capacity();
  // Written as a negated comparison so that a NaN lifetime is refused as well as zero or a
  // negative one.
  if (count <= 0 || living >= capacity || !(m_startLifetime > 0)) return;
  const std::size_t spawned = std::min(static_cast<std::size_t>(count), capacity - living);
  // Particles spawned together start from the same pose and the same settings.
  const Transform* t = transform();
  const Vec3 origin = t ? t->position() : Vec3{};
  const Quat turn = t ? t->rotation() : Quat::Identity();
  // Equal steps in height cover equal areas of a sphere, so a uniform cosine gives uniform
  // directions. At 25 degrees the cosine is about 0.906, the cap is 0.094 high and cosTheta falls
  // between 0.906 and 1; at 0 degrees each particle goes straight forward.
  const float capHeight = 1.0f - ConeCosine();
  for (std::size_t i = 0; i < spawned; ++i) {
    // Uniform over the spherical cap around +Z.
    float cosTheta = 1.0f - NextRandom01() * capHeight;
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = 2.0f * kPi * NextRandom01();
    Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    const Vec3 velocity = (t ? turn * local : local) * m_startSpeed;
    particles_.push_back({origin, velocity, m_startColor, m_startSize, m_startLifetime, m_startLifetime});
  }
}

float ParticleSystem::ConeCosine() {
  const uint32_t angleBits = FloatBits(m_coneAngle);
  // The angle is compared by its bits, so the cosine is computed again only after the setting
  // changes.
  if (!coneCosineKnown_ || coneCosineOf_ != angleBits) {
    coneCosine_ = std::cos(std::clamp(m_coneAngle, 0.0f, 180.0f) * kDeg2Rad);
    coneCosineOf_ = angleBits;
    coneCosineKnown_ = true;
  }
  return coneCosine_;
}

void ParticleSystem::Advance(float deltaTime) {
  const double step = static_cast<double>(deltaTime) * static_cast<double>(m_simulationSpeed);
  // Speed 0 (or a negative or broken value) holds the effect still.
  if (!(step > 0)) return;
  // Ageing comes before emission so that particles born in this step keep their full lifetime
  // until the next one.
  if (!particles_.empty()) AgeParticles(static_cast<float>(step));
  if (emitting_) {
    const double end = time_ + step;
    // Most frames stay within the loop.
    if (end < std::max(static_cast<double>(m_duration), kMinDuration)) {
      EmitBetween(time_, end);
      time_ = end;
    } else {
      EmitOverStep(step);
    }
  }
  // Checked after emission, so a run that ends in this step with no particles left has its action
  // due at once.
  if (awaitingStopAction_ && particles_.empty()) {
    awaitingStopAction_ = false;
    stopActionDue_ = m_stopAction == StopAction::Disable || m_stopAction == StopAction::Destroy;
  }
}

void ParticleSystem::AgeParticles(float dt) {
  const Vec3 fall{0, -kGravity * m_gravityModifier * dt, 0};
  Particle* const first = particles_.data();
  Particle* end = first + particles_.size();
  // Removal does not keep order: with A, dead B and C, C is copied over B, the end moves down by
  // one, and p stays put so that C is aged too.
  for (Particle* p = first; p != end;) {
    p->remainingLifetime -= dt;
    if (p->remainingLifetime <= 0) {
      // The last particle fills the gap and is aged next.
      *p = *--end;
      continue;
    }
    p->velocity += fall;
    p->position += p->velocity * dt;
    ++p;
  }
  // Cuts off the dead tail; the vector keeps its capacity for later spawns.
  particles_.erase(particles_.begin() + (end - first), particles_.end());
}

// Splits a step that reaches the loop's end into one stretch per loop, so bursts and rate counts
// of each loop are handled separately.
void ParticleSystem::EmitOverStep(double step) {
  const double duration = std::max(static_cast<double>(m_duration), kMinDuration);
  double remaining = step;
  for (int loops = 0; emitting_ && remaining > 0;) {
    const double end = time_ + remaining;
    if (end < duration) {
      EmitBetween(time_, end);
      time_ = end;
      return;
    }
    EmitBetween(time_, duration);
    remaining = end - duration;
    if (!m_looping) {
      time_ = duration;
      EndEmission();
      return;
    }
    time_ = 0;
    rateEmitted_ = 0;
    // Drops the whole loops beyond the limit but keeps the phase. With a 0.5 s loop and a 40.2 s
    // step from time 0, 64 loops use 32 s, and the 8.2 s left become 0.2 s.
    if (++loops >= kMaxLoopsPerStep) remaining = std::fmod(remaining, duration);
  }
}

void ParticleSystem::EmitBetween(double from, double to) {
  if (m_rateOverTime > 0) {
    // Counting from the loop's start instead of adding up per frame avoids drift. At rate 10 a
    // time of 0.099999 gives 0.99999, which the slack lifts past 1, so the first particle is not a
    // frame late.
    const double due = static_cast<double>(m_rateOverTime) * to + kRateSlack;
    // Most frames the count has not reached the next whole number: nothing is due.
    if (!(due < static_cast<double>(rateEmitted_) + 1.0)) EmitByRate(due);
  }
  // The range includes its start but not its end, so a burst on the seam between two steps fires
  // once. One at time 0 fires in each loop; one at the duration or later does not fire.
  for (const ParticleBurst& b : m_bursts)
    if (b.time >= from && b.time < to) SpawnSome(b.count);
}

void ParticleSystem::EmitByRate(double due) {
  const double wanted = std::floor(due);
  // A pool cannot take more than kMaxCapacity at once, and the cap keeps a huge or infinite count
  // within range of the integer cast.
  const double capped = std::min(wanted, static_cast<double>(rateEmitted_) + static_cast<double>(kMaxCapacity));
  const auto target = static_cast<int64_t>(capped);
  if (target > rateEmitted_) {
    SpawnSome(target - rateEmitted_);
    // Counts what was asked for, even if the pool was full, so dropped particles are not made up
    // later.
    rateEmitted_ = target;
  }
}

bool ParticleSystem::TakeDueStopAction() {
  bool due = stopActionDue_;
  stopActionDue_ = false;
  return due;
}

void ParticleSystem::RunStopAction() {
  SceneObject* owner = sceneObject();
  if (!owner) return;
  if (m_stopAction == StopAction::Disable) owner->SetActive(false);
  if (m_stopAction == StopAction::Destroy && owner->world()) owner->world()->Destroy(owner);
}

void ParticleSystem::OnEnable() {
  World* w = sceneObject()->world();
  if (!w) return;
  w->GetSystem<RenderRegistry>().Add(this);
  // The result is not needed: the call is there so that the world has the simulation whose stage
  // work calls Advance.
  w->GetSystem<ParticleSimulation>();
  if (m_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (World* w = sceneObject()->world())
    if (auto* registry = w->FindSystem<RenderRegistry>()) registry->Remove(this);
  // With the flags cleared here, being disabled does not set off the stop action.
  emitting_ = false;
  awaitingStopAction_ = false;
  stopActionDue_ = false;
  particles_.clear();
}

void ParticleSystem::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_playOnAwake", m_playOnAwake);
  v.Field("m_looping", m_looping);
  v.Field("m_duration", m_duration);
  v.Field("m_simulationSpeed", m_simulationSpeed);
  v.Field("m_rateOverTime", m_rateOverTime);
  v.Field("m_bursts", m_bursts);
  v.Field("m_startLifetime", m_startLifetime);
  v.Field("m_startSpeed", m_startSpeed);
  v.Field("m_startSize", m_startSize);
  v.Field("m_startColor", m_startColor);
  v.Field("m_gravityModifier", m_gravityModifier);
  v.Field("m_coneAngle", m_coneAngle);
  v.Field("m_maxParticles", m_maxParticles);
  v.Field("m_stopAction", m_stopAction);
  v.Field("m_randomSeed", m_randomSeed);
  v.Field("m_material", m_material);
}

}  // namespace engine
