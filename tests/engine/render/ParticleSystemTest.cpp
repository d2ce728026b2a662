// Particle emission, life and stop actions, driven by fixed frame steps.
#include "engine/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/SceneObject.hpp"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::SceneObject;
using render_tests::RenderFixture;

// Checks particle counts, lifetimes, stop actions, motion, cone spread and storage. MakeSystem()
// turns a case into a configured system, a world is stepped by a number of fixed frames, and the
// count is then read back; effect time is frames / 60 times the simulation speed. Motion and
// spread tests stop the system first, so that their particles come from Emit() alone. Tests that
// run many cases build a fresh world for each, so no case sees another's objects, while the rest
// use the fixture's world.
struct EmissionCase {
  std::string name;
  float rate;
  std::vector<ParticleBurst> bursts;
  float duration;
  bool looping;
  float lifetime;
  float speed;
  int frames;  // of 1/60 s
  int expected;
  // Zero demands an exact count.
  int tolerance = 0;
  int32_t maxParticles = 1000;
};

// Expected counts follow from effect time: 45 frames at speed 2 are 1.5 s, so rate 10 gives 15 and
// two loop starts give 5 each, 25 in all. The burst at 0.5 s is bracketed by 14 frames (0.467 s)
// and 16 frames (0.533 s). A lifetime of 100 outlasts the runs that use it, so deaths do not
// affect those counts. Rows list the fields in declaration order.
std::vector<EmissionCase> EmissionTable() {
  return {
      {"rate 10 for 1 s", 10, {}, 5, true, 100, 1, 60, 10},
      {"rate 10 for 1 s at speed 2", 10, {}, 5, true, 100, 2, 60, 20},
      {"rate 10 for 0.5 s at speed 2", 10, {}, 5, true, 100, 2, 30, 10},
      {"burst at start, first frame", 0, {{0, 5}}, 5, false, 100, 2, 1, 5},
      {"burst at start fires once per loop", 0, {{0, 5}}, 5, true, 100, 2, 60, 5},
      // 45 frames at speed 2 are 1.5 s of effect time: loops start at 0 and 1.
      {"bursts repeat each loop at speed 2", 0, {{0, 5}}, 1, true, 100, 2, 45, 10},
      {"rate and bursts over loops at speed 2", 10, {{0, 5}}, 1, true, 100, 2, 45, 25},
      {"burst later in the loop, not yet", 0, {{0.5f, 3}}, 1, true, 100, 2, 14, 0},
      {"burst later in the loop, passed", 0, {{0.5f, 3}}, 1, true, 100, 2, 16, 3},
      {"non-looping run ends after its duration", 10, {}, 1, false, 100, 2, 60, 10},
      // Emission of 1 per frame and a life of 15 frames.
      {"lifetime bounds the count at speed 2", 30, {}, 5, true, 0.5f, 2, 120, 15, 1},
      {"speed 0 holds the effect", 10, {{0, 5}}, 5, true, 100, 0, 60, 0},
      {"pool capacity caps the count", 1000, {}, 5, true, 100, 1, 60, 50, 0, 50},
  };
}

// A world must exist before this is called. There is no Play() call because the system starts by
// itself, and all settings are in place before the caller's first step, so a burst at time 0 is
// not missed.
ParticleSystem* MakeSystem(const EmissionCase& c) {
  auto* ps = SceneObject::Create(c.name)->AddComponent<ParticleSystem>();
  ps->SetRateOverTime(c.rate);
  ps->SetBursts(c.bursts);
  ps->SetDuration(c.duration);
  ps->SetLooping(c.looping);
  ps->SetStartLifetime(c.lifetime);
  ps->SetSimulationSpeed(c.speed);
  ps->SetMaxParticles(c.maxParticles);
  return ps;
}

using ParticleSystemTest = RenderFixture;

// Count of a system with the case's settings after `frames` steps, in a world of its own.
int CountAfter(const EmissionCase& c, int frames) {
  // Must be created before the system and outlive the read of its count, since the object lives in
  // this world.
  testing_support::TestWorld world;
  ParticleSystem* ps = MakeSystem(c);
  world.Step(frames);
  return static_cast<int>(ps->particleCount());
}

TEST(ParticleEmissionTest, CountsOverTimeWithAFixedStep) {
  for (const EmissionCase& c : EmissionTable())
    EXPECT_NEAR(CountAfter(c, c.frames), c.expected, c.tolerance) << c.name;
}

TEST(ParticleEmissionTest, SpeedTwoMatchesTwiceTheFramesAtSpeedOne) {
  // The last two zeros are the unused frames and expected fields; the frame counts come from the
  // loop below. Rate, bursts, looping and a short life are combined so that each of them has to
  // scale with speed.
  EmissionCase slow{"speed 1", 25, {{0, 3}, {0.4f, 2}}, 1.5f, true, 0.7f, 1, 0, 0};
  EmissionCase fast = slow;
  fast.speed = 2;
  // From 7 frames at double speed (0.233 s, before the second burst) up to 200 (6.67 s, more than
  // four loops of 1.5 s).
  for (int frames : {7, 40, 91, 200})
    EXPECT_NEAR(CountAfter(fast, frames), CountAfter(slow, 2 * frames), 1) << frames << " frames";
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
  SceneObject* holder = SceneObject::Create("Fx");
  // Deactivated before the component is added, so play on awake is already off at the activation
  // that would otherwise start the effect.
  holder->SetActive(false);
  auto* ps = holder->AddComponent<ParticleSystem>();
  ps->SetPlayOnAwake(false);
  ps->SetBursts({{0, 4}});
  holder->SetActive(true);
  tw.Step(10);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0u);
  ps->Play();
  tw.Step();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 4u);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieAndStopTrueClears) {
  // In 30 frames, 0.5 s, the burst gives 5 and the rate of 10 gives 5 more, which makes the 10
  // asserted below.
  EmissionCase c{"stop", 10, {{0, 5}}, 5, true, 1, 1, 0, 0};
  ParticleSystem* ps = MakeSystem(c);
  tw.Step(30);
  ASSERT_EQ(ps->particleCount(), 10u);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  tw.Step(30);
  EXPECT_EQ(ps->particleCount(), 10u) << "no new particles, the old ones live on";
  EXPECT_TRUE(ps->IsAlive());
  // Emission ended at 0.5 s and particles live 1 s, so the last is gone by 1.5 s, frame 90. These
  // steps reach frame 91.
  tw.Step(31);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  tw.Step(30);
  ASSERT_GT(ps->particleCount(), 0u);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST(ParticleStopActionTest, RunsWhenTheRunIsOverAndTheLastParticleDied) {
  struct StopCase {
    ParticleSystem::StopAction action;
    bool activeAfter;
    bool aliveAfter;
  };
  const StopCase cases[] = {{ParticleSystem::StopAction::None, true, true},
                            {ParticleSystem::StopAction::Disable, false, true},
                            {ParticleSystem::StopAction::Destroy, false, false}};
  for (const StopCase& s : cases) {
    testing_support::TestWorld world;
    EmissionCase c{"run", 0, {{0, 3}}, 0.5f, false, 0.25f, 1, 0, 0};
    ParticleSystem* ps = MakeSystem(c);
    ps->SetStopAction(s.action);
    // The reference turns false once the object is destroyed, so it can still be tested after the
    // Destroy action, when a raw pointer could not be used.
    engine::Ref<SceneObject> holder(ps->sceneObject());
    world.Step(25);  // run ends at 0.5 s; particles die at 0.25 s
    ASSERT_TRUE(holder) << static_cast<int>(s.action);
    EXPECT_TRUE(holder->activeSelf()) << "the run is not over before 0.5 s";
    // Brings the total to 35 frames, 0.583 s, just past the end of the run, so the stop action has
    // been carried out.
    world.Step(10);
    EXPECT_EQ(static_cast<bool>(holder), s.aliveAfter) << static_cast<int>(s.action);
    if (holder) {
      EXPECT_EQ(holder->activeSelf(), s.activeAfter) << static_cast<int>(s.action);
    }
  }
}

TEST_F(ParticleSystemTest, DisabledEffectReplaysWhenReactivated) {
  SceneObject* patient = engine::Instantiate(engine::Resources::Load("Prefabs/Patient"));
  auto* ps = patient->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  tw.Step();
  EXPECT_EQ(ps->particleCount(), 4u);
  patient->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0u) << "deactivation clears the effect";
  patient->SetActive(true);
  tw.Step();
  EXPECT_EQ(ps->particleCount(), 4u) << "play on awake starts it again";
}

TEST_F(ParticleSystemTest, ParticlesFlyForwardAndFall) {
  SceneObject* holder = SceneObject::Create("Fx");
  holder->transform()->SetPosition({1, 10, 0});
  holder->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));  // forward is +X
  auto* ps = holder->AddComponent<ParticleSystem>();
  // Ends the system's own emission, so that the particle from Emit(1) is the only one.
  ps->Stop();
  ps->SetConeAngle(0);
  ps->SetStartSpeed(2);
  ps->SetStartLifetime(10);
  ps->SetGravityModifier(1);
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1u);
  // Advances the effect by 1 s without stepping the world, which takes x from 1 to 3 at speed 2.
  // First-order stepping misses the exact fall by about 9.81 * 0.01 / 2 = 0.049, hence the
  // tolerance of 0.06 on y.
  for (int i = 0; i < 100; ++i) ps->Advance(0.01f);
  engine::Vec3 p = ps->particles()[0].position;
  EXPECT_NEAR(p.x, 3.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  // Half g t^2 after 1 s, within the error of stepping.
  EXPECT_NEAR(p.y, 10.0f - 4.905f, 0.06f);
}

TEST_F(ParticleSystemTest, ConeSpreadStaysWithinItsAngle) {
  auto* ps = SceneObject::Create("Fx")->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->SetConeAngle(30);
  ps->SetStartSpeed(1);
  ps->Emit(200);
  // The object is not rotated, so the axis is +Z and at speed 1 the z component equals the cosine
  // of the angle from the axis.
  float cosLimit = std::cos(30.0f * engine::kDeg2Rad) - 1e-5f;
  // Set by any direction more than about 18 degrees off the axis, whose cosine is 0.95.
  bool spread = false;
  for (const engine::Particle& p : ps->particles()) {
    EXPECT_NEAR(p.velocity.Magnitude(), 1.0f, 1e-5f);
    EXPECT_GE(p.velocity.z, cosLimit);
    spread = spread || p.velocity.z < 0.95f;
  }
  EXPECT_TRUE(spread) << "directions are not all along the axis";
}

TEST_F(ParticleSystemTest, ConeAngleEditedBetweenEmissionsTakesEffect) {
  auto* ps = SceneObject::Create("Fx")->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->SetStartSpeed(1);
  ps->SetStartLifetime(100);
  // Each angle on the same system, so nothing from the angle before may linger.
  for (float angle : {30.0f, 0.0f, 90.0f, 30.0f, 180.0f}) {
    ps->Clear();
    ps->SetConeAngle(angle);
    ps->Emit(200);
    const float cosLimit = std::cos(angle * engine::kDeg2Rad) - 1e-5f;
    // The smallest z belongs to the direction furthest from the axis, so this one value tests the
    // whole batch.
    float lowest = 1;
    for (const engine::Particle& p : ps->particles()) lowest = std::min(lowest, p.velocity.z);
    EXPECT_GE(lowest, cosLimit) << "angle " << angle;
    // 200 directions over the cap reach well into its lower half.
    if (angle > 0) {
      // At 90 degrees the limit is about 0, so some direction must have z below 0.5. Angle 0 is
      // left out because its directions all lie on the axis.
      EXPECT_LT(lowest, (1 + cosLimit) / 2) << "angle " << angle;
    }
  }
}

TEST_F(ParticleSystemTest, PoolIsReservedOnceAndNotReallocatedWhilePlaying) {
  EmissionCase c{"pool", 120, {}, 1, true, 0.3f, 1, 0, 0, 0, 64};
  ParticleSystem* ps = MakeSystem(c);
  tw.Step();
  // Taken after the first step, when the pool must already be reserved; a later reallocation would
  // show as a different address. At 120 per second and 0.3 s of life about 36 particles are alive,
  // constantly replaced during the 300 frames.
  const engine::Particle* storage = ps->particles().data();
  for (int i = 0; i < 300; ++i) {
    tw.Step();
    ASSERT_LE(ps->particleCount(), 64u);
    if (ps->particleCount() > 0) {
      ASSERT_EQ(ps->particles().data(), storage) << "frame " << i;
    }
  }
}

}  // namespace
