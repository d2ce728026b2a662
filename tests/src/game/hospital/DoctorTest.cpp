// A doctor with its patient: set-up in the room, the hand-over, the treatment that
// starts at 97 % of the entrance path, the release once the patient's cure has
// ended, the healed walk out, and the animation speed that follows the speed factor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "tests/src/game/hospital/HospitalFixture.hpp"

namespace hospital_tests {
namespace {

// Builds a doctor from its template in a stepped world and checks what its objects, its animators
// and its patient show frame by frame. A treatment runs through MakeDoctor, one step in which the
// doctor starts, HandOver, the walk along the entrance path, then steps until busy() turns false.
// That first step matters: in it the doctor registers and fills its animation list, and afterwards
// it updates ahead of the patient. The stepping loops carry a frame limit, so a stuck treatment
// fails an expectation instead of hanging the run.
class DoctorTest : public HospitalTest {
 protected:
  // Steps frame by frame, writing down every state the doctor's base layer enters.
  std::vector<std::string> DoctorStatesOver(Doctor* doctor, int frames) {
    static const char* const kStates[] = {"Rest", "doc_idle", "doc_cure_big_head", "doc_idle_hulk", "doc_cure_hulk",
                                          "doc_idle_low_power", "doc_cure_low_power"};
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      // Comparing with the last entry alone folds a state that lasts many frames into one, yet
      // lets it return after another: idle, cure, idle gives three entries. A cure restarted from
      // itself leaves no trace here.
      for (const char* state : kStates)
        if (Shows(AnimatorOf(doctor), 0, state) && (seen.empty() || seen.back() != state)) seen.push_back(state);
    }
    return seen;
  }
  // Steps until the patient has reached the end of its entrance path.
  void WalkIn(Patient* patient) {
    for (int i = 0; i < 1000 && !patient->EndOfSpline(); ++i) world.Step();
    // A failed assertion leaves this helper but not the calling test, which then runs on with a
    // patient that has not arrived.
    ASSERT_TRUE(patient->EndOfSpline());
  }
};

// ---- set-up -----------------------------------------------------------------------------

TEST_F(DoctorTest, SwitchesOffOnlyItsOwnPlaceholderMeshAndCapsule) {
  Doctor* doctor = MakeDoctor(Specialty::BIG_HEAD);
  engine::SceneObject* self = doctor->sceneObject();
  engine::SceneObject* model = self->Find("Model");
  EXPECT_FALSE(self->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(self->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_TRUE(model->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(model->GetComponent<engine::CapsuleCollider>()->enabled());
}

TEST_F(DoctorTest, BeforeItsFirstFrameItTakesItsColourRegistersAndAddsTheSpecialtyStates) {
  Doctor* doctor = MakeDoctor(Specialty::HULKINGS_DISEASE);
  // An entry here would mean the doctor had registered while being created, before MakeDoctor set
  // its specialty.
  EXPECT_TRUE(roster.doctors.empty());
  world.Step();

  EXPECT_EQ(roster.doctors, std::vector<Doctor*>{doctor});
  auto* body = doctor->sceneObject()->Find("Model")->GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(body->material()->color(), kHulkColour);
  ASSERT_NE(doctor->animator(), nullptr);
  std::vector<std::string> names;
  for (const auto& state : doctor->animator()->GetAnimationList()) names.push_back(state.animationName);
  // The comparison fixes the order too: the big-head names come first, and low power adds its cure
  // ahead of its idle, unlike hulk.
  EXPECT_EQ(names, (std::vector<std::string>{"doc_idle", "doc_cure_big_head", "doc_idle_hulk", "doc_cure_hulk",
                                             "doc_cure_low_power", "doc_idle_low_power"}));
  EXPECT_FALSE(doctor->busy());
}

TEST_F(DoctorTest, OnlyAnIdleStateAlreadyListedPlaysAtStart) {
  Doctor* bigHead = MakeDoctor(Specialty::BIG_HEAD);
  Doctor* hulk = MakeDoctor(Specialty::HULKINGS_DISEASE);
  world.Step(3);
  EXPECT_TRUE(Shows(AnimatorOf(bigHead), 0, "doc_idle"));
  // "doc_idle_hulk" was added to the list only after the idle request.
  EXPECT_TRUE(Shows(AnimatorOf(hulk), 0, "Rest"));
}

TEST_F(DoctorTest, NamesTheAnimationsOfItsSpecialty) {
  struct Case {
    Specialty specialty;
    const char* idle;
    const char* cure;
  };
  for (const Case& c : {Case{Specialty::BIG_HEAD, "doc_idle", "doc_cure_big_head"},
                        Case{Specialty::HULKINGS_DISEASE, "doc_idle_hulk", "doc_cure_hulk"},
                        Case{Specialty::LOW_POWER, "doc_idle_low_power", "doc_cure_low_power"},
                        Case{static_cast<Specialty>(5), "", ""}}) {
    Doctor* doctor = MakeDoctor(c.specialty);
    EXPECT_EQ(doctor->GetIdle(), c.idle);
    EXPECT_EQ(doctor->GetCure(), c.cure);
  }
}

TEST_F(DoctorTest, TheChamberIsTheLastActiveMarkerInHierarchyOrder) {
  Doctor* doctor = MakeDoctor(Specialty::HULKINGS_DISEASE);
  // The doctor stands at (20, 0, 0); the nested marker is first, the direct child last.
  ExpectNear(doctor->ChamberPosition(), {17, 0, 4});
  // The marker switched off here stood (-3, 0, 4) from the doctor, the next one stands at (1, 0,
  // 2). An answer kept from the first call would still give x = 17 and fail.
  doctor->sceneObject()->child(2)->SetActive(false);
  ExpectNear(doctor->ChamberPosition(), {21, 0, 2});
  doctor->sceneObject()->child(1)->SetActive(false);
  ExpectNear(doctor->ChamberPosition(), Doctor::DEFAULT_CHAMBER_POSITION);
}

// ---- hand-over and treatment ----------------------------------------------------------------

TEST_F(DoctorTest, TheHandOverSendsThePatientAlongTheEntrancePath) {
  Doctor* doctor = MakeDoctor(Specialty::BIG_HEAD);
  world.Step();
  Patient* patient = HandOver(doctor);
  EXPECT_TRUE(doctor->busy());
  EXPECT_EQ(doctor->patient(), patient);
  EXPECT_EQ(patient->spline(), doctor->entranceSpline());
  EXPECT_FALSE(patient->dieWhenFinished());
  world.Step(60);
  // Sixty frames are one second, so at speed 1 the patient is one unit along. A frame is worth
  // about 0.017 units against a tolerance of 0.001, so a single frame lost at the start would
  // fail.
  ExpectNear(patient->transform()->position(), {0, 0, 1});
  EXPECT_TRUE(patient->moving());
  EXPECT_FALSE(patient->GetCuring());
}

TEST_F(DoctorTest, TheTreatmentStartsOnArrivalAndOnlyOnce) {
  Doctor* doctor = MakeDoctor(Specialty::BIG_HEAD);
  world.Step();
  Patient* patient = HandOver(doctor);
  for (int i = 0; i < 1000 && !patient->EndOfSpline(); ++i) {
    world.Step();
    ASSERT_FALSE(patient->GetCuring()) << "treatment before arrival, at " << patient->splineDelta();
  }
  // The doctor updates before the patient it was handed, so it sees the arrival next frame.
  world.Step();
  ASSERT_TRUE(patient->GetCuring());
  world.Step();
  EXPECT_TRUE(Shows(AnimatorOf(doctor), 0, "doc_cure_big_head"));
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "character_cure_big_head"));

  // A second start would play both cures again from the beginning.
  float doctorTime = NormalizedTime(AnimatorOf(doctor));
  float patientTime = NormalizedTime(AnimatorOf(patient));
  // Twenty frames are a third of a second and stay inside the doctor's 0.5 s cure. A longer loop
  // would run into its idle, where the normalised time starts over and the strict comparison
  // fails.
  for (int i = 0; i < 20; ++i) {
    world.Step();
    EXPECT_GT(NormalizedTime(AnimatorOf(doctor)), doctorTime);
    EXPECT_GT(NormalizedTime(AnimatorOf(patient)), patientTime);
    doctorTime = NormalizedTime(AnimatorOf(doctor));
    patientTime = NormalizedTime(AnimatorOf(patient));
  }
}

struct TreatmentCase {
  Specialty specialty;
  std::vector<std::string> doctorStates;
};

class DoctorTreatment : public DoctorTest, public ::testing::WithParamInterface<TreatmentCase> {};

TEST_P(DoctorTreatment, PlaysTheSpecialtyCureThenItsIdle) {
  Doctor* doctor = MakeDoctor(GetParam().specialty);
  world.Step();
  // The 700 frames are about 11.7 s. The walk to 97 % of the path takes 9.7 s and the doctor's
  // cure ends near 10.2 s, which leaves over a second for the idle to show.
  HandOver(doctor);
  // Ten units at speed 1, then the 0.5 s treatment.
  EXPECT_EQ(DoctorStatesOver(doctor, 700), GetParam().doctorStates);
}

// Low power opens with Rest because its idle joins the list after the idle request; by the end of
// the cure the name is listed, so the idle plays.
INSTANTIATE_TEST_SUITE_P(
    Specialties, DoctorTreatment,
    ::testing::Values(TreatmentCase{Specialty::BIG_HEAD, {"doc_idle", "doc_cure_big_head", "doc_idle"}},
                      TreatmentCase{Specialty::LOW_POWER, {"Rest", "doc_cure_low_power", "doc_idle_low_power"}}));

TEST_F(DoctorTest, IsReleasedOnlyWhenThePatientsCureHasEndedAndSendsItOutHealed) {
  Doctor* doctor = MakeDoctor(Specialty::BIG_HEAD);
  world.Step();
  Patient* patient = HandOver(doctor);
  WalkIn(patient);
  world.Step();
  ASSERT_TRUE(patient->GetCuring());

  // The doctor's own 0.5 s treatment ends first; it stays busy meanwhile.
  int frames = 0;
  bool idleWhileBusy = false;
  while (doctor->busy() && frames < 300) {
    // Checked before the step, while the patient's cure still runs: a release that came too early
    // would already show as a changed spline.
    if (!patient->CuringFinished()) {
      EXPECT_EQ(patient->spline(), doctor->entranceSpline());
    }
    world.Step();
    ++frames;
    if (doctor->busy() && Shows(AnimatorOf(doctor), 0, "doc_idle")) idleWhileBusy = true;
  }
  EXPECT_TRUE(idleWhileBusy);
  ASSERT_FALSE(doctor->busy());
  // One second is 60 frames; the limit of 55 allows for the few the cure had run before counting
  // began.
  EXPECT_GT(frames, 55) << "the patient's cure lasts one second";
  EXPECT_TRUE(patient->CuringFinished());
  EXPECT_TRUE(doctor->Finished());
  EXPECT_EQ(doctor->patient(), nullptr);
  EXPECT_EQ(patient->spline(), doctor->exitSpline());
  EXPECT_TRUE(patient->dieWhenFinished());
  EXPECT_TRUE(Shows(AnimatorOf(doctor), 0, "doc_idle"));

  world.Step();
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "char_walk_healed"));
  EXPECT_TRUE(Shows(AnimatorOf(patient), 1, "New State"));
  EXPECT_TRUE(patient->moving());
}

TEST_F(DoctorTest, AHulkPatientIsTreatedInTheChamberAndWalksOutFromThePath) {
  Doctor* doctor = MakeDoctor(Specialty::HULKINGS_DISEASE);
  world.Step();
  Patient* patient = HandOver(doctor);
  WalkIn(patient);
  // About 17.9 units to the chamber at 10 units per second.
  world.Step(115);
  // From about (0, 0, 9.7) to (17, 0, 4) is the root of 17² + 5.7², near 17.93 units, so 1.79 s or
  // 108 frames. The 115 frames leave a few to spare, and the cure must still be playing after
  // them.
  ExpectNear(patient->transform()->position(), {17, 0, 4});
  EXPECT_TRUE(Shows(AnimatorOf(patient), 0, "character_cure_hulk"));
  for (int i = 0; i < 300 && doctor->busy(); ++i) world.Step();
  ASSERT_FALSE(doctor->busy());
  world.Step(2);
  EXPECT_TRUE(Shows(AnimatorOf(patient), 2, "New State"));
  EXPECT_LT(patient->transform()->position().x, 1.0f) << "back on its path";
}

TEST_F(DoctorTest, FromDoorToDoorThePatientEndsNearTheEndOfTheExitPath) {
  Doctor* doctor = MakeDoctor(Specialty::LOW_POWER);
  world.Step();
  // The patient removes itself at the end of the exit path. The Ref turns empty then, where the
  // raw pointer from HandOver would dangle.
  engine::Ref<Patient> patient(HandOver(doctor));
  WalkIn(patient.get());
  for (int i = 0; i < 300 && doctor->busy(); ++i) world.Step();
  ASSERT_FALSE(doctor->busy());

  float lastDelta = 0;
  for (int i = 0; i < 1000 && patient; ++i) {
    // Read before the step, since the patient may be gone after it. The last value kept comes from
    // before the frame that removed it, so it has to lie below END_OF_SPLINE.
    lastDelta = patient->splineDelta();
    world.Step();
  }
  EXPECT_FALSE(patient);
  EXPECT_GE(lastDelta, 0.95f);
  EXPECT_LT(lastDelta, Patient::END_OF_SPLINE);
  // The doctor is free for the next one.
  Patient* next = HandOver(doctor);
  EXPECT_TRUE(doctor->busy());
  EXPECT_EQ(doctor->patient(), next);
}

// ---- speed ---------------------------------------------------------------------------------

TEST_F(DoctorTest, AnimatesAtTheSpeedFactor) {
  Doctor* doctor = MakeDoctor(Specialty::BIG_HEAD);
  world.Step();
  EXPECT_FLOAT_EQ(AnimatorOf(doctor)->speed(), 1.0f);
  SetSpeedFactor(2.5f);
  world.Step();
  EXPECT_FLOAT_EQ(AnimatorOf(doctor)->speed(), 2.5f);
}

TEST_F(DoctorTest, WithoutAnAnimatorTheTreatmentStillCompletes) {
  Doctor* doctor = MakeDoctor(Specialty::BIG_HEAD);
  // Removed before the first frame, so the doctor finds no animator as it starts. AnimatorOf must
  // not be used on this doctor, because it goes through animator(), which is null here.
  world->DestroyImmediate(doctor->sceneObject()->Find("Model")->GetComponent<PLCore::UI::UIAnimator>());
  world.Step();
  EXPECT_EQ(doctor->animator(), nullptr);
  Patient* patient = HandOver(doctor);
  WalkIn(patient);
  for (int i = 0; i < 300 && doctor->busy(); ++i) world.Step();
  EXPECT_FALSE(doctor->busy());
  EXPECT_EQ(patient->spline(), doctor->exitSpline());
}

}  // namespace
}  // namespace hospital_tests
