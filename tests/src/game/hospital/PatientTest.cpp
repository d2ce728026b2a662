// A patient on its own: the look of each ailment, shuffling forward in the line,
// walking a path, the hulk's move into the chamber and the end of the exit path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "src/kit/motion/Spline.hpp"
#include "tests/src/game/hospital/HospitalFixture.hpp"

namespace hospital_tests {
namespace {

// These tests put patients into a small simulated world, advance it frame by frame, and read back
// position, animator layers, body colour and path progress. Each fixture covers one phase: the
// look given by the ailment, the walk up the queue line, and the walk along a spline with the cure
// on the way. A patient is called out of the line before it gets a path or a cure, and the tests
// keep that order. Expected distances are counted in frames: at speed factor 1 a patient walks one
// unit per second, so kStep is both the frame time and the distance walked in a frame.
constexpr float kStep = testing_support::TestWorld::kStep;

// ---- the ailment's look ---------------------------------------------------------------

struct LookCase {
  // One row of the look table. illLayer is the animator layer that must show illState; whichever
  // of layers 1 and 2 is not named there must rest in "New State".
  Specialty ailment;
  int32_t illLayer;
  const char* illState;
  const char* cure;
  engine::Color colour;
};

// The same fixture serves TEST_P and TEST_F. Only the TEST_P case has a parameter, so a TEST_F
// body must not call GetParam().
class PatientLook : public HospitalTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PatientLook, ShowsTheAilmentOnItsLayerAndInItsBodyColour) {
  const LookCase& c = GetParam();
  // Walking in the line, so the base layer shows the ill walk.
  Patient* patient = MakePatient(c.ailment, engine::SceneObject::Create("Queue"), {0, 0, -6});
  world.Step();

  EXPECT_TRUE(Shows(AnimatorOf(patient), c.illLayer, c.illState)) << c.illState;
  // With BIG_HEAD on layer 1 only layer 2 is checked here; with LOW_POWER on layer 0 both must be
  // at rest.
  for (int32_t lookLayer : {1, 2}) {
    if (lookLayer != c.illLayer) {
      EXPECT_TRUE(Shows(AnimatorOf(patient), lookLayer, "New State")) << lookLayer;
    }
  }
  EXPECT_EQ(patient->GetCure(), c.cure);
  // A fatal check, because the next line dereferences the mesh.
  ASSERT_NE(patient->mesh(), nullptr);
  EXPECT_EQ(patient->mesh()->material()->color(), c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Ailments, PatientLook,
    ::testing::Values(LookCase{Specialty::BIG_HEAD, 1, "char_big_head", "character_cure_big_head", kBigHeadColour},
                      LookCase{Specialty::HULKINGS_DISEASE, 2, "char_hulk", "character_cure_hulk", kHulkColour},
                      // The low-power look is the ill walk of the base layer.
                      LookCase{Specialty::LOW_POWER, 0, "char_walk_ill", "character_cure_low_power",
                               kLowPowerColour}));

TEST_F(PatientLook, AnAilmentOutsideTheEnumHasNoLookAndTheDefaultColour) {
  // The value 7 stands for an ailment with no table entry, so every lookup has to fall back: no
  // layer state, an empty cure name and the roster's default colour.
  Patient* patient = MakePatient(static_cast<Specialty>(7));
  world.Step();
  EXPECT_TRUE(Shows(AnimatorOf(patient), 1, "New State"));
  EXPECT_TRUE(Shows(AnimatorOf(patient), 2, "New State"));
  EXPECT_EQ(patient->GetCure(), "");
  EXPECT_EQ(patient->mesh()->material()->color(), HospitalRoster::DEFAULT_COLOUR);
}

// Two ailments in one world: if the bodies shared a material, the patient coloured last would
// overwrite the first one's colour.
TEST_F(PatientLook, EachPatientColoursItsOwnMaterial) {
  Patient* first = MakePatient(Specialty::BIG_HEAD);
  Patient* second = MakePatient(Specialty::HULKINGS_DISEASE);
  world.Step();
  EXPECT_EQ(first->mesh()->material()->color(), kBigHeadColour);
  EXPECT_EQ(second->mesh()->material()->color(), kHulkColour);
}

TEST_F(PatientLook, WithoutARosterTheBodyIsRed) {
  // The locator is cleared before the patient is created, so the roster is already gone when the
  // body gets its colour.
  HospitalRoster::SetLocator(nullptr);
  Patient* patient = MakePatient(Specialty::LOW_POWER);
  world.Step();
  EXPECT_EQ(patient->mesh()->material()->color(), HospitalRoster::DEFAULT_COLOUR);
}

TEST_F(PatientLook, WalksIllWhileMovingAndStandsIllWhenNot) {
  engine::SceneObject* queue = engine::SceneObject::Create("Queue");
  Patient* walking = MakePatient(Specialty::BIG_HEAD, queue, {0, 0, -6});
  // This patient already stands at the queue's origin, the front of the line, and so has nowhere
  // to go; the other is six units back and keeps walking.
  Patient* standing = MakePatient(Specialty::BIG_HEAD, queue, {0, 0, 0});
  world.Step(2);
  EXPECT_TRUE(walking->moving());
  EXPECT_TRUE(Shows(AnimatorOf(walking), 0, "char_walk_ill"));
  EXPECT_FALSE(standing->moving());
  EXPECT_TRUE(Shows(AnimatorOf(standing), 0, "char_idle_ill"));
  // The look of the ailment stays on its own layer meanwhile.
  EXPECT_TRUE(Shows(AnimatorOf(walking), 1, "char_big_head"));
}

// ---- the queue line ---------------------------------------------------------------------

class PatientQueue : public HospitalTest {
 protected:
  // The queue stands away from the world origin so that local and world positions differ. The
  // line's rules work in the queue's local space, with the front at the local origin and the
  // patients waiting at negative z.
  PatientQueue() {
    queue = engine::SceneObject::Create("Queue");
    queue->transform()->SetPosition({5, 0, 2});
  }
  engine::Vec3 Local(const Patient* p) const { return p->transform()->localPosition(); }
  engine::SceneObject* queue = nullptr;
};

// At local x = 0 the first frame goes entirely into a sideways step to x = -kStep. Only from the
// second frame does z grow, so a test that needs forward motion at once starts with a negative x.
TEST_F(PatientQueue, OnTheQueueAxisItStepsLeftFirstThenForward) {
  Patient* patient = MakePatient(Specialty::BIG_HEAD, queue, {0, 0, -6});
  world.Step();
  ExpectNear(Local(patient), {-kStep, 0, -6});
  world.Step();
  ExpectNear(Local(patient), {-kStep, 0, -6 + kStep});
  EXPECT_TRUE(patient->moving());
  EXPECT_TRUE(patient->queuing());
}

TEST_F(PatientQueue, StepsAtTheSpeedFactor) {
  SetSpeedFactor(3.0f);
  Patient* patient = MakePatient(Specialty::BIG_HEAD, queue, {-1, 0, -6});
  world.Step(10);
  // Ten frames at factor 3 cover 30 steps, half a unit, so z goes from -6 to -5.5. Starting at x =
  // -1 avoids the sideways step, and x must not change.
  ExpectNear(Local(patient), {-1, 0, -6 + 30 * kStep});
}

TEST_F(PatientQueue, ClosesUpToHalfAUnitBehindAStandingPatient) {
  Patient* front = MakePatient(Specialty::BIG_HEAD, queue, {0, 0, 0});
  Patient* back = MakePatient(Specialty::BIG_HEAD, queue, {-0.1f, 0, -3});
  world.StepSeconds(4);
  EXPECT_FALSE(front->moving());
  EXPECT_FALSE(back->moving());
  // The ray meets the front patient's sphere (radius 0.4) 0.387 in front of its centre.
  const float gap = -0.387f - Local(back).z;
  // The patient moves in whole steps, so it halts somewhere within the last step before the limit:
  // the gap lies between QUEUE_DISTANCE - kStep and QUEUE_DISTANCE, with 0.001 for rounding. The
  // back patient has about 2.1 units to walk, which four seconds easily cover.
  EXPECT_LE(gap, Patient::QUEUE_DISTANCE + 1e-3f);
  EXPECT_GT(gap, Patient::QUEUE_DISTANCE - kStep - 1e-3f);
  EXPECT_NEAR(Local(back).x, -0.1f, 1e-5f);
}

TEST_F(PatientQueue, AStrandedPatientAtTheFrontDoesNotBlockTheLine) {
  // Called to a doctor whose hospital was then replaced: out of the line, no path.
  Patient* stranded = MakePatient(Specialty::BIG_HEAD, queue, {0, 0, 0});
  // Called() takes the patient out of the line but leaves its body at the front. If the ray still
  // counted it, the next patient would halt nearly 0.9 units short instead of reaching z = 0.
  stranded->Called();
  Patient* next = MakePatient(Specialty::BIG_HEAD, queue, {-0.1f, 0, -3});
  world.StepSeconds(4);
  EXPECT_NEAR(Local(next).z, 0.0f, 1e-5f) << "the next patient reaches the front";
  EXPECT_FALSE(next->moving());
}

TEST_F(PatientQueue, WaitsBehindAMovingPatientUntilTheGapExceedsTwoUnits) {
  Patient* front = MakePatient(Specialty::BIG_HEAD, queue, {-0.1f, 0, -2});
  // Both share x = -0.1, so the ray passes through the centre of the front's sphere and meets it
  // the full 0.4 early: 2.3 - 0.4 = 1.9. Three frames widen that to 1.95, still under the limit of
  // 2.
  Patient* back = MakePatient(Specialty::BIG_HEAD, queue, {-0.1f, 0, -4.3f});  // 1.9 to the front's sphere
  world.Step(3);
  EXPECT_TRUE(front->moving());
  EXPECT_FALSE(back->moving());
  EXPECT_FLOAT_EQ(Local(back).z, -4.3f);
  EXPECT_TRUE(Shows(AnimatorOf(back), 0, "char_idle_ill"));
  // After seven frames the front has opened the gap past 2.0.
  world.Step(5);
  EXPECT_TRUE(back->moving());
  EXPECT_GT(Local(back).z, -4.3f);
}

TEST_F(PatientQueue, PassingTheFrontIsSnappedToTheOriginAndStaysThere) {
  // One step would carry it from -0.005 to about +0.012, past the front. It must land on the
  // origin exactly, which also brings x from -0.1 back to 0.
  Patient* patient = MakePatient(Specialty::BIG_HEAD, queue, {-0.1f, 0, -0.005f});
  world.Step();
  EXPECT_EQ(Local(patient), engine::Vec3::Zero());
  // Further back, x = 0 starts a sideways step. At the front it must not, or the patient would
  // leave the origin again.
  world.Step(30);
  EXPECT_EQ(Local(patient), engine::Vec3::Zero());
  EXPECT_FALSE(patient->moving());
}

TEST_F(PatientQueue, TurnsTowardsItsWalkingDirection) {
  Patient* patient = MakePatient(Specialty::BIG_HEAD, queue, {-0.1f, 0, -6});
  patient->transform()->SetForward({-1, 0, 0});
  world.Step();
  // One frame turns it only part of the way from -x to +z, so both components still show. This
  // tells a gradual turn from a snap.
  const engine::Vec3 half = patient->transform()->forward();
  EXPECT_GT(half.z, 0.0f);
  EXPECT_LT(half.x, 0.0f);
  world.Step(30);
  ExpectNear(patient->transform()->forward(), {0, 0, 1}, 1e-2f);
}

// ---- walking a path ---------------------------------------------------------------------

class PatientPath : public HospitalTest {
 protected:
  // A straight path of `length` units along the world axis `dir`.
  PLGameplay::Spline* MakePath(engine::Vec3 dir, float length) {
    engine::SceneObject* object = engine::SceneObject::Create("Path");
    auto* spline = object->AddComponent<PLGameplay::Spline>();
    // The four points are evenly spaced on one line, so a share of the spline is the same share of
    // the distance: length 9 gives points at 0, 3, 6 and 9. Length 0 puts all four on the origin.
    spline->SetPoints({{0, 0, 0}, dir * (length / 3), dir * (2 * length / 3), dir * length});
    return spline;
  }
  // Calls the patient out of the line first, then hands it the path. With dieWhenFinished set, the
  // patient removes itself on arrival, so such a test must watch it through a Ref and not the raw
  // pointer.
  Patient* Walking(PLGameplay::Spline* path, bool dieWhenFinished) {
    Patient* patient = MakePatient(Specialty::BIG_HEAD);
    patient->Called();
    patient->GiveSpline(path, dieWhenFinished);
    return patient;
  }
};

TEST_F(PatientPath, WalksByLengthAndArrivesAtNinetySevenPercent) {
  PLGameplay::Spline* path = MakePath({0, 0, 1}, 10);
  Patient* patient = Walking(path, false);
  world.Step(579);  // 9.65 units of 10
  EXPECT_NEAR(patient->splineDelta(), 0.965f, 1e-4f);
  EXPECT_TRUE(patient->moving());
  EXPECT_FALSE(patient->EndOfSpline());
  ExpectNear(patient->transform()->position(), {0, 0, 9.65f});
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "char_walk_ill"));

  // Six more frames make 585, or 9.75 units: a share of 0.975, past the arrival mark of 0.97 that
  // 0.965 had not reached.
  world.Step(6);
  EXPECT_FALSE(patient->moving());
  EXPECT_TRUE(patient->EndOfSpline());
  // The animator is checked a frame later than the arrival itself, so that the change to standing
  // can show.
  world.Step();
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "char_idle_ill"));
  // It goes on to the very end of the path, where it stays.
  world.Step(60);
  EXPECT_FLOAT_EQ(patient->splineDelta(), 1.0f);
  ExpectNear(patient->transform()->position(), {0, 0, 10});
  EXPECT_TRUE(patient->sceneObject()->activeSelf());
}

TEST_F(PatientPath, AtTwiceTheSpeedItWalksThePathInHalfTheTimeAndAnimatesTwiceAsFast) {
  SetSpeedFactor(2.0f);
  Patient* patient = Walking(MakePath({0, 0, 1}, 10), false);
  // 150 frames at factor 2 are 5 units, half the path; the same again reaches the end.
  world.Step(150);
  EXPECT_NEAR(patient->splineDelta(), 0.5f, 1e-4f);
  world.Step(150);
  EXPECT_FLOAT_EQ(patient->splineDelta(), 1.0f);

  EXPECT_FLOAT_EQ(AnimatorOf(patient)->speed(), 2.0f);
  std::vector<engine::ParticleSystem*> own;
  patient->sceneObject()->GetComponents<engine::ParticleSystem>(own);
  // Only components on the patient's own object are collected here. Exactly two are expected, so
  // the loop below cannot pass on an empty list.
  ASSERT_EQ(own.size(), 2u);
  for (engine::ParticleSystem* effect : own) EXPECT_FLOAT_EQ(effect->simulationSpeed(), 2.0f);
  // Effects on the body below are not the patient's own.
  EXPECT_FLOAT_EQ(patient->sceneObject()->Find("Body/Hat")->GetComponent<engine::ParticleSystem>()->simulationSpeed(),
                  1.0f);
}

TEST_F(PatientPath, TheSpeedFactorIsReadAfreshEveryFrame) {
  Patient* patient = Walking(MakePath({0, 0, 1}, 10), false);
  world.Step(60);
  SetSpeedFactor(3.0f);
  world.Step(60);
  // One unit at factor 1 plus three at factor 3 make 4 of 10. A factor remembered from the start
  // of the walk would give 0.2.
  EXPECT_NEAR(patient->splineDelta(), 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(AnimatorOf(patient)->speed(), 3.0f);
  SetSpeedFactor(0.5f);
  world.Step();
  EXPECT_FLOAT_EQ(AnimatorOf(patient)->speed(), 0.5f);
}

TEST_F(PatientPath, FacesAlongThePath) {
  Patient* patient = Walking(MakePath({1, 0, 0}, 10), false);
  world.Step(10);
  ExpectNear(patient->transform()->forward(), {1, 0, 0});
}

TEST_F(PatientPath, ANewPathStartsFromItsBeginning) {
  Patient* patient = Walking(MakePath({0, 0, 1}, 10), false);
  world.Step(120);
  PLGameplay::Spline* second = MakePath({1, 0, 0}, 6);
  patient->GiveSpline(second, false);
  // Read before any frame runs, so GiveSpline itself must reset the progress.
  EXPECT_EQ(patient->splineDelta(), 0.0f);
  world.Step(60);
  // One second covers one unit, a sixth of the new length. The position follows the new path from
  // its own start, not from where the first walk stopped.
  EXPECT_NEAR(patient->splineDelta(), 1.0f / 6.0f, 1e-4f);
  ExpectNear(patient->transform()->position(), {1, 0, 0});
}

// Progress is a share of the path's length, which has no meaning at length 0. The patient must
// count as arrived in its first frame, with a progress of exactly 1 and a valid position.
TEST_F(PatientPath, APathOfNoLengthIsArrivedAtOnce) {
  PLGameplay::Spline* point = MakePath({0, 0, 1}, 0);
  Patient* patient = Walking(point, false);
  world.Step();
  EXPECT_EQ(patient->splineDelta(), 1.0f);
  EXPECT_TRUE(patient->EndOfSpline());
  ExpectNear(patient->transform()->position(), {0, 0, 0});
}

TEST_F(PatientPath, ADestroyedPathLeavesThePatientWhereItStands) {
  PLGameplay::Spline* path = MakePath({0, 0, 1}, 10);
  Patient* patient = Walking(path, false);
  world.Step(60);
  world->Destroy(path->sceneObject());
  // This frame lets the destruction take effect before the resting position is recorded; the next
  // 60 must not change it.
  world.Step();
  const engine::Vec3 stoppedAt = patient->transform()->position();
  world.Step(60);
  EXPECT_EQ(patient->transform()->position(), stoppedAt);
  // Either flag may remain set alone, but the patient may not report walking on a path that is
  // gone.
  EXPECT_FALSE(patient->moving() && patient->spline());
}

TEST_F(PatientPath, OnTheExitPathItRemovesItselfAtNinetySevenPercent) {
  Patient* patient = Walking(MakePath({0, 0, 1}, 10), true);
  // The Ref turns false once the patient is destroyed, so it can still be tested after the
  // removal, when the raw pointer may no longer be used.
  engine::Ref<Patient> alive(patient);
  world.Step(579);
  EXPECT_TRUE(alive);
  world.Step(6);
  EXPECT_FALSE(alive);
}

TEST_F(PatientPath, TheMoneyEffectShowsWhenTheExitPays) {
  Patient* patient = MakePatient(Specialty::BIG_HEAD);
  engine::SceneObject* money = patient->sceneObject()->Find("Money");
  ASSERT_NE(money, nullptr);
  EXPECT_FALSE(money->activeSelf());
  // The effect is a child that starts inactive; this call alone switches it on, with no path or
  // exit needed.
  patient->PlayVFX();
  EXPECT_TRUE(money->activeSelf());
}

// ---- the hulk's chamber -------------------------------------------------------------------

TEST_F(PatientPath, AHulkMovesIntoTheChamberOffThePathUntilItsCureEnds) {
  PLGameplay::Spline* path = MakePath({0, 0, 1}, 10);
  Patient* patient = MakePatient(Specialty::HULKINGS_DISEASE);
  patient->Called();
  patient->GiveSpline(path, false);
  // 585 frames bring the hulk to z = 9.75, past the arrival mark but short of the end. The path
  // therefore still has a pull on it, which the chamber move must hold off.
  world.Step(585);
  const engine::Vec3 start = patient->transform()->position();
  // The chamber lies sideways from the path, so any placement by the spline during the cure would
  // show in x.
  const engine::Vec3 chamber = start + engine::Vec3{2, 0, 0};

  patient->PlayCure(chamber);
  EXPECT_TRUE(patient->GetCuring());
  EXPECT_TRUE(patient->curingHulk());
  // The first step happens at once: 10 units per second over a 2-unit gap.
  ExpectNear(patient->transform()->position(), start + engine::Vec3{10 * kStep, 0, 0});
  world.Step(6);
  ExpectNear(patient->transform()->position(), start + engine::Vec3{70 * kStep, 0, 0});
  // Thirteen steps of 10/60 would make 2.17 units, so the move must stop at the chamber and not
  // overshoot it.
  world.Step(6);
  ExpectNear(patient->transform()->position(), chamber);
  // The chamber move ends in the cure animation; the path does not place it meanwhile.
  world.Step(3);
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "character_cure_hulk"));
  EXPECT_EQ(patient->animator()->GetCurrentAnim(), "character_cure_hulk");
  world.Step(40);
  ExpectNear(patient->transform()->position(), chamber);
  EXPECT_FALSE(patient->CuringFinished());

  // 55 frames after PlayCure the cure still runs; by 80 it is over. Then the path takes hold
  // again, and the next frame puts the patient at its end.
  world.Step(25);
  EXPECT_TRUE(patient->CuringFinished());
  EXPECT_FALSE(patient->curingHulk());
  world.Step();
  ExpectNear(patient->transform()->position(), {0, 0, 10});
}

TEST_F(PatientPath, ACureMissingFromTheAnimatorListNeverFinishes) {
  Patient* patient = MakePatient(Specialty::LOW_POWER);
  // Replaces one entry of the animator's list, so the low-power cure can no longer be found there.
  // The end of the cure is then never recognised, and the patient stays in the curing state.
  patient->animator()->ChangeAnimaState(2, "something else");
  patient->Called();
  patient->PlayCure(engine::Vec3::One());
  world.Step(180);
  EXPECT_TRUE(patient->GetCuring());
  EXPECT_FALSE(patient->CuringFinished());
}

TEST_F(PatientPath, TheCureEndsTheBigHeadLookAtItsStart) {
  Patient* patient = MakePatient(Specialty::BIG_HEAD);
  patient->Called();
  // This frame lets the big head appear first; without it, "New State" after the cure starts would
  // prove nothing.
  world.Step();
  EXPECT_TRUE(Shows(AnimatorOf(patient), 1, "char_big_head"));
  patient->PlayCure(engine::Vec3::One());
  world.Step();
  EXPECT_TRUE(Shows(AnimatorOf(patient), 1, "New State"));
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "character_cure_big_head"));
  // Nothing plays the ill walk or stand over the cure any more.
  world.Step(30);
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "character_cure_big_head"));
}

}  // namespace
}  // namespace hospital_tests
