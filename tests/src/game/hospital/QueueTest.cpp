// The patient line: one patient per frame placed straight into a short line, then at
// the spawn point with a cooldown the speed factor shortens, ailments in the order
// of the registered doctors, the cap, the front patient on offer, the line closing up
// behind the ray, and the frames in which no doctor is on duty.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "tests/src/game/hospital/HospitalWorldFixture.hpp"

namespace hospital_world_tests {
namespace {

using QueueTest = HospitalWorldTest;

TEST_F(QueueTest, PlacesFourPatientsIntoTheLineOnePerFrameThenUsesTheSpawnPoint) {
  // Nobody walks: positions stay where the queue put them.
  SetSpeedFactor(0.0f);
  MakeDoctor(Specialty::LOW_POWER);
  Queue* queue = MakeQueue();
  const float places[] = {-6, -9, -12, -15};
  for (float z : places) {
    Step();
    ASSERT_EQ(Newest(queue)->transform()->position(), (engine::Vec3{0, 0, z}));
    EXPECT_EQ(Newest(queue)->ailment(), Specialty::LOW_POWER);
    EXPECT_TRUE(queue->canSpawn());
  }
  Step();
  ASSERT_EQ(queue->patients().size(), 5u);
  EXPECT_EQ(Newest(queue)->transform()->position(), kSpawnPoint);
  EXPECT_FALSE(queue->canSpawn());

  // The cooldown has run out, but the last patient still stands on the spawn point.
  StepSeconds(2.1f);
  EXPECT_TRUE(queue->canSpawn());
  Patient* last = Newest(queue);
  last->transform()->SetPosition(kSpawnPoint + engine::Vec3{0, 0, 0.9f});
  Step();
  EXPECT_EQ(queue->patients().size(), 5u);
  last->transform()->SetPosition(kSpawnPoint + engine::Vec3{0, 0, 1.0f});
  Step();
  EXPECT_EQ(queue->patients().size(), 6u);
  EXPECT_EQ(Newest(queue)->transform()->position(), kSpawnPoint);
}

TEST_F(QueueTest, GivesAilmentsInTheOrderOfTheRegisteredDoctorsAndKeepsCountingWhenOneJoins) {
  SetSpeedFactor(0.0f);
  MakeDoctor(Specialty::BIG_HEAD);
  MakeDoctor(Specialty::HULKINGS_DISEASE);
  MakeDoctor(Specialty::LOW_POWER);
  Queue* queue = MakeQueue();
  Step(5);
  EXPECT_EQ(Ailments(queue), (std::vector<Specialty>{Specialty::BIG_HEAD, Specialty::HULKINGS_DISEASE,
                                                     Specialty::LOW_POWER, Specialty::BIG_HEAD,
                                                     Specialty::HULKINGS_DISEASE}));

  // A room opens: the sixth patient takes doctor 5 modulo 4.
  MakeDoctor(Specialty::LOW_POWER);
  StepSeconds(2.1f);
  Newest(queue)->transform()->SetPosition({0, 0, 0});
  Step();
  ASSERT_EQ(Ailments(queue).size(), 6u);
  EXPECT_EQ(Ailments(queue).back(), Specialty::HULKINGS_DISEASE);
  EXPECT_EQ(queue->docIndex(), 6);
}

TEST_F(QueueTest, SpawnCooldownIsShortenedByTheSpeedFactorReadWhenItStarts) {
  struct Case {
    float factor;
    float laterFactor;  // set right after the cooldown has started
    float seconds;
  };
  const Case cases[] = {{4.0f, 4.0f, 0.5f}, {2.0f, 2.0f, 1.0f}, {1.0f, 10.0f, 2.0f}, {0.5f, 0.5f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    Restart();
    SetSpeedFactor(c.factor);
    MakeBusy(MakeDoctor(Specialty::BIG_HEAD));
    // Full after the fifth: the end of the cooldown starts no other.
    Queue* queue = MakeQueue(/*maxPatients=*/5);
    Step(5);
    ASSERT_FALSE(queue->canSpawn());
    SetSpeedFactor(c.laterFactor);
    const int frames = static_cast<int>(c.seconds * 60.0f + 0.5f);
    Step(frames - 2);
    EXPECT_FALSE(queue->canSpawn());
    Step(3);
    EXPECT_TRUE(queue->canSpawn());
  }
}

TEST_F(QueueTest, AFullLineSpawnsNothingUntilItsFrontIsCalled) {
  SetSpeedFactor(0.0f);
  MakeDoctor(Specialty::BIG_HEAD);
  Queue* queue = MakeQueue(/*maxPatients=*/3);
  Step(10);
  ASSERT_EQ(queue->patients().size(), 3u);

  Patient* front = queue->patients().front().get();
  queue->CallPatient(front);
  EXPECT_FALSE(front->queuing());
  EXPECT_EQ(queue->patients().size(), 2u);
  // Two waiting and no cooldown: straight into the third place.
  Step();
  ASSERT_EQ(queue->patients().size(), 3u);
  EXPECT_EQ(Newest(queue)->transform()->position(), (engine::Vec3{0, 0, -12}));

  Patient* stray = engine::Instantiate(PatientTemplate());
  queue->CallPatient(stray);
  EXPECT_FALSE(stray->queuing());
  EXPECT_EQ(queue->patients().size(), 3u);
}

TEST_F(QueueTest, OffersOnlyAFrontPatientStandingStillNearTheOrigin) {
  struct Case {
    engine::Vec3 local;
    bool offered;
  };
  // Local x > 0 with z = 0: the patient may not step, so it stands still there.
  const Case cases[] = {{{0, 0, 0}, true}, {{0.99f, 0, 0}, true}, {{1.0f, 0, 0}, false}, {{0, 0, -0.5f}, false}};
  SetSpeedFactor(0.0f);
  MakeBusy(MakeDoctor(Specialty::BIG_HEAD));
  Queue* queue = MakeQueue(/*maxPatients=*/1);
  Step();
  Patient* front = Newest(queue);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.local.x << " " << c.local.z);
    front->transform()->SetLocalPosition(c.local);
    Step();
    EXPECT_EQ(queue->GetPatientWaiting(), c.offered ? front : nullptr);
  }
}

TEST_F(QueueTest, PatientsCloseUpBehindTheFrontOneAlongTheRay) {
  SetSpeedFactor(4.0f);
  MakeBusy(MakeDoctor(Specialty::BIG_HEAD));
  Queue* queue = MakeQueue(/*maxPatients=*/4);
  StepSeconds(8.0f);
  ASSERT_EQ(queue->patients().size(), 4u);
  EXPECT_EQ(queue->patients()[0]->transform()->localPosition(), engine::Vec3::Zero());
  EXPECT_EQ(queue->GetPatientWaiting(), queue->patients()[0].get());
  for (std::size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Patient* ahead = queue->patients()[i - 1].get();
    const Patient* behind = queue->patients()[i].get();
    EXPECT_FALSE(behind->moving());
    // Stopped half a unit behind the surface of the one ahead (radius 0.4), give or take one step.
    const float gap = ahead->transform()->position().z - behind->transform()->position().z;
    EXPECT_GT(gap, 0.8f);
    EXPECT_LT(gap, 0.9f + 4.0f / 60.0f);
  }
}

TEST_F(QueueTest, ATriggerVolumeInTheLineDoesNotHideThePatientAhead) {
  SetSpeedFactor(4.0f);
  MakeBusy(MakeDoctor(Specialty::BIG_HEAD));
  // A trigger over the front of the line, like a door sensor, reaching 0.6 units back:
  // seen by the ray, it would let the next patient walk up to 0.2 units behind the front one.
  engine::SceneObject* sensor = engine::SceneObject::Create("Sensor");
  sensor->transform()->SetPosition({0, 0, 0.2f});
  auto* box = sensor->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({4, 2, 1.6f});
  Queue* queue = MakeQueue(/*maxPatients=*/2);
  StepSeconds(8.0f);
  ASSERT_EQ(queue->patients().size(), 2u);
  const float gap =
      queue->patients()[0]->transform()->position().z - queue->patients()[1]->transform()->position().z;
  EXPECT_GT(gap, 0.8f);
}

TEST_F(QueueTest, SpawnsNothingInFramesWithNoDoctorOnDuty) {
  SetSpeedFactor(0.0f);
  Queue* queue = MakeQueue();
  Step(10);
  EXPECT_TRUE(queue->patients().empty());
  EXPECT_EQ(queue->docIndex(), 0);
  EXPECT_TRUE(queue->canSpawn());

  MakeDoctor(Specialty::HULKINGS_DISEASE);
  Step();
  ASSERT_EQ(queue->patients().size(), 1u);
  EXPECT_EQ(Newest(queue)->ailment(), Specialty::HULKINGS_DISEASE);
  EXPECT_EQ(Newest(queue)->transform()->position(), (engine::Vec3{0, 0, -6}));
}

}  // namespace
}  // namespace hospital_world_tests
